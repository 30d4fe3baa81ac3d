/*
 * Checks tobrin.ini, the job table file: ten jobs of five text fields each, one field per line.
 * load_jobs reads up to fifty lines into a JobTable, save_jobs writes exactly fifty lines, and
 * click_column applies the rules of a click on one field of the grid. values_of flattens a table
 * into the file's order so cases can be written as lists of lines, and padded fills such a list
 * out with empty values. Load failures are reported as Missing or Unreadable with an exact message
 * and leave the table unchanged; a failed save reports a common::FileFailure and keeps the old
 * file.
 */
#include "tobrin/job_table.h"

#include "common/testing/files.h"
#include "tobrin/job_columns.h"
#include "tobrin/tests/current_folder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <iostream>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

using namespace tobrin;
using common::test_support::bytes_of;
using common::test_support::put_bytes;
using tobrin::test_support::TemporaryCurrentFolder;

namespace {

// The 50 values in file order.
std::vector<std::string> values_of(const JobTable& jobs)
{
    // For each job the order is command, time, run, style, days, the order of the lines in the
    // file.
    std::vector<std::string> values;
    for (const Job& job : jobs)
        values.insert(values.end(),
            { job.command.bytes(), job.time.bytes(), job.run.bytes(), job.style.bytes(), job.days.bytes() });
    return values;
}

std::vector<std::string> padded(std::vector<std::string> values)
{
    // Fills the values a case leaves out with empty strings, up to job_count times fields_per_job,
    // which is what a fresh table holds.
    values.resize(job_count * fields_per_job);
    return values;
}

std::string lines(int from, int to, const char* end = "\r\n")
{
    // lines(1, 3) gives "v1", "v2", "v3", each followed by CR LF; end lets a case use a lone LF
    // instead.
    std::string text;
    for (int line = from; line <= to; ++line)
        text += "v" + std::to_string(line) + end;
    return text;
}

std::vector<std::string> value_names(int from, int to)
{
    std::vector<std::string> names;
    for (int line = from; line <= to; ++line)
        names.push_back("v" + std::to_string(line));
    return names;
}

struct LoadCase {
    const char* name;
    std::string file;
    std::vector<std::string> expected; // leading values; the rest are ""
};

TEST(LoadJobs, FillsWhatTheFileHolds)
{
    // Seven lines fill the five fields of row 1, then only the command and time of row 2. With 55
    // lines the last five are dropped. In the blanks case the five lines fill row 1 exactly as
    // written: blanks at either end and empty lines are values too.
    const LoadCase cases[] = {
        { "seven lines fill row 1 and the command and time of row 2", lines(1, 7), value_names(1, 7) },
        { "fifty lines fill everything", lines(1, 50), value_names(1, 50) },
        { "lines after the fiftieth are ignored", lines(1, 55), value_names(1, 50) },
        { "lone LF ends a line too", lines(1, 3, "\n"), value_names(1, 3) },
        { "a last line without a line end is read", "a\r\nb", { "a", "b" } },
        { "spaces and empty lines are values", "C:\\t.exe /q \r\n\r\n Y\r\n\r\n 2 \r\n",
            { "C:\\t.exe /q ", "", " Y", "", " 2 " } },
        { "an empty file fills nothing", "", {} },
    };
    for (const auto& c : cases) {
        // A TemporaryCurrentFolder for each case keeps each case's tobrin.ini apart.
        TemporaryCurrentFolder folder;
        put_bytes("tobrin.ini", c.file);
        JobTable jobs;
        // A file that is read as a whole reports ok, whether it has fewer than fifty lines or
        // more.
        EXPECT_TRUE(load_jobs(jobs).ok()) << c.name;
        EXPECT_EQ(values_of(jobs), padded(c.expected)) << c.name;
    }
}

TEST(LoadJobs, AMissingFileLeavesTheTableAsItWas)
{
    TemporaryCurrentFolder folder;
    JobTable jobs;
    jobs[4].command = "kept";
    // Missing is its own failure and does not empty the table, so the value set before the load
    // survives.
    EXPECT_EQ(load_jobs(jobs).failure, LoadFailure::Missing);
    JobTable expected;
    expected[4].command = "kept";
    EXPECT_EQ(jobs, expected);
}

TEST(LoadJobs, AFileThatIsThereButCannotBeReadIsReportedAndLeavesTheTable)
{
    struct Case {
        const char* name;
        std::function<void()> make;
        const char* message;
    };
    const Case cases[] = {
        { "a folder", [] { std::filesystem::create_directory("tobrin.ini"); }, "it is a folder" },
        { "a FIFO", [] { mkfifo("tobrin.ini", 0600); }, "it is not a regular file" },
        { "a file without read permission",
            [] {
                put_bytes("tobrin.ini", "secret\r\n");
                std::filesystem::permissions("tobrin.ini", std::filesystem::perms::owner_write);
            },
            "Permission denied" },
    };
    for (const auto& c : cases) {
        TemporaryCurrentFolder folder;
        c.make();
        // A user who may read a file without read permission, as root may, cannot make this case,
        // so it is skipped.
        if (std::string(c.message) == "Permission denied" && access("tobrin.ini", R_OK) == 0) {
            std::cout << "skipped: this user may read any file: " << c.name << "\n";
            continue;
        }
        JobTable jobs;
        jobs[2].command = "kept";
        const LoadOutcome outcome = load_jobs(jobs);
        EXPECT_EQ(outcome.failure, LoadFailure::Unreadable) << c.name;
        EXPECT_EQ(outcome.message, c.message) << c.name;
        // "kept" is value 10 of the list: the command of row index 2, at 2 × 5 + 0. It shows that
        // no field changed.
        EXPECT_EQ(values_of(jobs), padded({ "", "", "", "", "", "", "", "", "", "", "kept" })) << c.name;
    }
}

// Beyond the limits of a settings file, or behind a link to a device, the
// file is unreadable as a whole: no row changes, also none before the line
// that is too long.
TEST(LoadJobs, AFileBeyondItsLimitsChangesNoRowAndSaysWhy)
{
    struct Case {
        const char* name;
        std::function<void()> make;
        const char* message;
    };
    // The link is followed: the file is judged by what it points to, and /dev/zero is a device,
    // not a regular file.
    const Case cases[] = {
        { "a link to /dev/zero", [] { std::filesystem::create_symlink("/dev/zero", "tobrin.ini"); },
            "it is not a regular file" },
        { "a line far too long", [] { put_bytes("tobrin.ini", lines(1, 6) + std::string(1 << 17, 'x')); },
            "it has a line longer than 65536 characters" },
        { "a file far too large", [] { put_bytes("tobrin.ini", lines(1, 50) + std::string(5 << 20, '\n')); },
            "it is larger than 4 MB" },
    };
    // The long-line case puts six good lines before a line of 1 << 17 = 131072 characters. The
    // large case puts fifty good lines before 5 << 20 line ends. In both, the good lines must not
    // be loaded either, so the file is judged as a whole before any row changes.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TemporaryCurrentFolder folder;
        c.make();
        JobTable jobs;
        jobs[4].command = "kept";
        const JobTable before = jobs;
        const LoadOutcome outcome = load_jobs(jobs);
        EXPECT_EQ(outcome.failure, LoadFailure::Unreadable);
        EXPECT_EQ(outcome.message, c.message);
        EXPECT_EQ(jobs, before);
    }
}

TEST(LoadJobs, BytesThatAreNotUtf8AreShownAsLatin1AndSavedBackAsTheyWere)
{
    TemporaryCurrentFolder folder;
    // Row 1's command holds two lone bytes, E9 and FC, that are not valid UTF-8. Row 2's command
    // has the pair C3 A9 in their place, which is valid UTF-8.
    std::string file = "/opt/caf\xE9/run \xFC\r\nxx:30\r\nY\r\nMin\r\n\r\n"
                       "/opt/caf\xC3\xA9/run\r\n09:00\r\nN\r\nNorm\r\n23456\r\n";
    // The ten lines above and these forty empty ones make fifty, the count save_jobs writes, so
    // saving can reproduce the file byte for byte.
    for (int line = 10; line < 50; ++line)
        file += "\r\n";
    put_bytes("tobrin.ini", file);
    JobTable jobs;
    ASSERT_TRUE(load_jobs(jobs).ok());
    EXPECT_EQ(jobs[0].command.bytes(), "/opt/caf\xE9/run \xFC");
    // shown() turns each byte of a value that is not UTF-8 into the Latin-1 character of the same
    // code, so E9 is shown as C3 A9 and FC as C3 BC.
    EXPECT_EQ(jobs[0].command.shown(), "/opt/caf\xC3\xA9/run \xC3\xBC");
    // A value that is already valid UTF-8 is shown as it is.
    EXPECT_EQ(jobs[1].command.shown(), "/opt/caf\xC3\xA9/run");

    ASSERT_TRUE(save_jobs(jobs).ok());
    EXPECT_EQ(bytes_of("tobrin.ini"), file);

    // An option added to the Latin-1 command keeps the path's byte.
    jobs[0].command = jobs[0].command.edited("/opt/caf\xC3\xA9/run \xC3\xBC -q");
    ASSERT_TRUE(save_jobs(jobs).ok());
    // The first 20 bytes are the new first line: the raw E9 and FC are still single bytes,
    // followed by " -q" and CR LF.
    EXPECT_EQ(bytes_of("tobrin.ini").substr(0, 20), "/opt/caf\xE9/run \xFC -q\r\n");
}

TEST(SaveJobs, AFreshTableGivesFiftyEmptyLines)
{
    TemporaryCurrentFolder folder;
    // Empty values still take one line each, so a fresh table is fifty line ends and nothing else.
    ASSERT_TRUE(save_jobs(JobTable {}).ok());
    std::string expected;
    for (int line = 0; line < 50; ++line)
        expected += "\r\n";
    EXPECT_EQ(bytes_of("tobrin.ini"), expected);
}

TEST(SaveJobs, WritesEveryValueExactlyAndLoadsItBack)
{
    TemporaryCurrentFolder folder;
    put_bytes("tobrin.ini", lines(1, 60)); // the excess disappears on saving
    JobTable jobs;
    jobs[0] = { "touch \"a b\" ", "09:30 ", "Y", "Min", "23456" };
    jobs[9] = { "last", "xx:45", "N", "Norm", "" };
    ASSERT_TRUE(save_jobs(jobs).ok());

    // Row 1's five lines come first, then 40 empty lines for row indexes 1 to 8 (8 rows × 5
    // fields), then row index 9. The blanks after the command and the time are kept.
    std::string expected = "touch \"a b\" \r\n09:30 \r\nY\r\nMin\r\n23456\r\n";
    for (int line = 0; line < 40; ++line)
        expected += "\r\n";
    expected += "last\r\nxx:45\r\nN\r\nNorm\r\n\r\n";
    EXPECT_EQ(bytes_of("tobrin.ini"), expected);

    JobTable loaded;
    load_jobs(loaded);
    EXPECT_EQ(loaded, jobs);
}

TEST(SaveJobs, AFileThatCannotBeReplacedIsReportedAndLeftAlone)
{
    TemporaryCurrentFolder folder;
    // A folder with a file inside stands where tobrin.ini should be, so no save can replace it.
    std::filesystem::create_directory("tobrin.ini");
    put_bytes("tobrin.ini/inside", "x");
    JobTable jobs;
    jobs[0].command = "lost?";
    const auto saved = save_jobs(jobs);
    // The save reports NotRegular and names the file, and the folder's content is untouched.
    EXPECT_EQ(saved.failure, common::FileFailure::NotRegular);
    EXPECT_NE(saved.message.find("tobrin.ini"), std::string::npos) << saved.message;
    EXPECT_EQ(bytes_of("tobrin.ini/inside"), "x");
    // No temporary file is left beside it.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator("."), {}), 1);
}

TEST(SaveJobs, AFileTheUserMayNotWriteIsNotReplaced)
{
    TemporaryCurrentFolder folder;
    put_bytes("tobrin.ini", "old\r\n");
    // Only the owner's read bit is left. A user who may write the file anyway, as root may, cannot
    // show this case.
    std::filesystem::permissions("tobrin.ini", std::filesystem::perms::owner_read);
    if (access("tobrin.ini", W_OK) == 0)
        GTEST_SKIP() << "this user may write read-only files";
    JobTable jobs;
    jobs[0].command = "new";
    EXPECT_EQ(save_jobs(jobs).failure, common::FileFailure::NotWritable);
    EXPECT_EQ(bytes_of("tobrin.ini"), "old\r\n");
}

TEST(SaveJobs, ALinkedFileIsWrittenWhereTheLinkPoints)
{
    TemporaryCurrentFolder folder;
    std::filesystem::create_directory("kept elsewhere");
    put_bytes("kept elsewhere/jobs.ini", "old\r\n");
    // tobrin.ini is a link into another folder, where the real file lives.
    std::filesystem::create_symlink("kept elsewhere/jobs.ini", "tobrin.ini");
    JobTable jobs;
    jobs[0].command = "new";
    ASSERT_TRUE(save_jobs(jobs).ok());
    EXPECT_TRUE(std::filesystem::is_symlink("tobrin.ini")); // the link stays a link
    // Only the first line is compared: "new" and CR LF, 5 bytes.
    EXPECT_EQ(bytes_of("kept elsewhere/jobs.ini").substr(0, 5), "new\r\n");
    JobTable loaded;
    load_jobs(loaded);
    EXPECT_EQ(loaded, jobs);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator("kept elsewhere"),
                  std::filesystem::directory_iterator {}),
        1); // no temporary file left behind
}

// A click on a box of the column headed `heading`, as the grid makes it.
struct ClickCase {
    const char* name;
    // The whole row before and after the click; only the field under heading may change.
    Job before;
    const char* heading;
    Job after;
};

TEST(ClickRules, ChangeTheClickedFieldOnly)
{
    // Run: only an exact "Y" turns to "N", and anything else, lower-case "y" and empty included,
    // becomes "Y". Style: only an exact "Min" turns to "Norm", and anything else becomes "Min". A
    // free row is one whose command is empty, and a single blank does not count as empty. On a
    // free row the run flag stays, and a click on style, time or days empties that field. On a
    // used row, time and days do not change.
    const ClickCase cases[] = {
        { "run Y to N", { "p", "", "Y", "", "" }, "Run", { "p", "", "N", "", "" } },
        { "run N to Y", { "p", "", "N", "", "" }, "Run", { "p", "", "Y", "", "" } },
        { "run empty to Y", { "p", "", "", "", "" }, "Run", { "p", "", "Y", "", "" } },
        { "run y (lower case) to Y", { "p", "", "y", "", "" }, "Run", { "p", "", "Y", "", "" } },
        { "run on a free row stays", { "", "", "N", "", "" }, "Run", { "", "", "N", "", "" } },
        { "style Min to Norm", { "p", "", "", "Min", "" }, "Style", { "p", "", "", "Norm", "" } },
        { "style Norm to Min", { "p", "", "", "Norm", "" }, "Style", { "p", "", "", "Min", "" } },
        { "style min (lower case) to Min", { "p", "", "", "min", "" }, "Style", { "p", "", "", "Min", "" } },
        { "style empty to Min", { "p", "", "", "", "" }, "Style", { "p", "", "", "Min", "" } },
        { "style on a free row is erased", { "", "1", "Y", "Norm", "2" }, "Style",
            { "", "1", "Y", "", "2" } },
        { "time on a free row is erased", { "", "12:00", "Y", "Min", "2" }, "Time",
            { "", "", "Y", "Min", "2" } },
        { "days on a free row are erased", { "", "12:00", "Y", "Min", "2" }, "Days",
            { "", "12:00", "Y", "Min", "" } },
        { "time on a used row stays", { "p", "12:00", "", "", "2" }, "Time", { "p", "12:00", "", "", "2" } },
        { "days on a used row stay", { "p", "12:00", "", "", "2" }, "Days", { "p", "12:00", "", "", "2" } },
        { "a blank command is not free", { " ", "12:00", "", "", "" }, "Time", { " ", "12:00", "", "", "" } },
        { "a click on the program browses and changes nothing", { "", "12:00", "N", "Min", "2" },
            "Path/Program options", { "", "12:00", "N", "Min", "2" } },
    };
    for (const auto& c : cases) {
        // The column is looked up in job_columns by its heading, so each case names the column as
        // the grid labels it.
        const auto column = std::find_if(job_columns.begin(), job_columns.end(),
            [&](const JobColumn& column) { return column.heading == c.heading; });
        ASSERT_NE(column, job_columns.end()) << c.name;
        JobTable jobs;
        jobs[3] = c.before;
        // A filled neighbour row shows that the click reaches row index 3 alone.
        jobs[4] = { "neighbour", "1", "2", "3", "4" };
        click_column(jobs, 3, *column);
        EXPECT_EQ(jobs[3], c.after) << c.name;
        EXPECT_EQ(jobs[4], (Job { "neighbour", "1", "2", "3", "4" })) << c.name;
    }
}

} // namespace
