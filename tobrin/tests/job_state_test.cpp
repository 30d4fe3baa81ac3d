/*
 * Checks the job state file: a StateTable saved by save_state and read back by load_state must
 * come back equal, and a file that is missing, out of its form, a link, a folder or too large must
 * leave the caller's table as it was. sample_state supplies one table that every test starts from.
 * state_lines gives that table's lines, which the refusal test joins with CR LF and then spoils
 * one piece at a time. Each test works inside a TemporaryCurrentFolder, so state_file names a file
 * in that folder.
 */
#include "tobrin/job_state.h"

#include "common/testing/files.h"
#include "tobrin/tests/current_folder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <unistd.h>

using namespace tobrin;
using common::test_support::bytes_of;
using common::test_support::put_bytes;
using tobrin::test_support::TemporaryCurrentFolder;

namespace {

// Fills row index 0 with options, both minutes and two runs, and row index 9 with one run whose
// reason holds quotes. next_id is 8, above every run id used (3, 5 and 7), so the table passes the
// id check load_state makes.
StateTable sample_state()
{
    StateTable state;
    state.next_id = 8;
    state.rows[0].options = { true, false, true };
    state.rows[0].examined = wall_minute({ 2001, 12, 24, 8, 55, 0 });
    state.rows[0].last_start = wall_minute({ 2001, 12, 24, 8, 0, 0 });
    state.rows[0].runs.push_back({ 3, wall_minute({ 2001, 12, 24, 8, 0, 0 }), { 2001, 12, 24, 8, 0, 2 },
        RunTrigger::Schedule, RunStatus::Exited, 3, 1250, 17, 0, "" });
    state.rows[0].runs.push_back({ 5, wall_minute({ 2001, 12, 24, 8, 30, 0 }), { 2001, 12, 24, 8, 31, 0 },
        RunTrigger::RunNow, RunStatus::Running, 0, 0, 0, 4321, "" });
    state.rows[9].options = { false, true, false };
    state.rows[9].runs.push_back(
        { 7, wall_minute({ 2001, 12, 29, 23, 59, 0 }), { 2001, 12, 29, 23, 59, 59 }, RunTrigger::CatchUp,
            RunStatus::NotStarted, 0, 0, 0, 0, "No program \"a b\" was found that can be run." });
    return state;
}

TEST(JobState, WhatIsSavedLoadsBackTheSame)
{
    TemporaryCurrentFolder folder;
    const StateTable state = sample_state();
    ASSERT_TRUE(save_state(state).ok());
    const std::string text = bytes_of(state_file);
    // The header, then next_id, then row index 0 written as row 1: its three option flags as 1 or
    // 0, and both minutes without seconds.
    EXPECT_TRUE(
        text.starts_with("tobrin state 1\r\nnext 8\r\nrow 1 1 0 1 2001-12-24T08:55 2001-12-24T08:00\r\n"));
    // A run line carries its row, its id, its due minute, its start to the second, trigger and
    // status words, four numbers and the reason, which here is empty after the last blank.
    EXPECT_NE(text.find("run 1 3 2001-12-24T08:00 2001-12-24T08:00:02 schedule exit 3 1250 17 0 \r\n"),
        std::string::npos);
    StateTable loaded;
    const StateOutcome outcome = load_state(loaded);
    ASSERT_TRUE(outcome.ok()) << outcome.message;
    EXPECT_EQ(loaded, state);
}

TEST(JobState, AMissingFileIsAFirstRun)
{
    TemporaryCurrentFolder folder;
    StateTable state = sample_state();
    // A missing file counts as a first run: it is reported as Missing rather than Unreadable, and
    // the table passed in keeps every value.
    EXPECT_EQ(load_state(state).failure, StateFailure::Missing);
    EXPECT_EQ(state, sample_state());
}

struct BadState {
    const char* name;
    std::string text;
    const char* says; // a part of the message
};

TEST(JobState, AFileNotInItsFormIsRefusedAndChangesNothing)
{
    // The text every refusal case starts from, each line ending in CR LF, so each case differs
    // from a loadable file in one place only.
    const std::string good = [] {
        std::string text;
        for (const std::string& line : state_lines(sample_state()))
            text += line + "\r\n";
        return text;
    }();
    // Only the first place where from occurs in good is replaced.
    auto replaced = [&good](const std::string& from, const std::string& to) {
        std::string text = good;
        text.replace(text.find(from), from.size(), to);
        return text;
    };
    const BadState cases[] = {
        { "another file", "[jobs]\r\n" + good, "line 1" },
        { "empty", "", "empty" },
        { "a row missing", replaced("row 4 0 0 0 - -\r\n", ""), "no line for row 4" },
        { "a row twice", replaced("row 4 0 0 0 - -\r\n", "row 3 0 0 0 - -\r\n"), "two row lines" },
        { "row 11", replaced("row 4 ", "row 11 "), "line 6" },
        { "a flag of 2", replaced("row 1 1 0 1", "row 1 2 0 1"), "line 3" },
        { "no such date", replaced("2001-12-24T08:55", "2001-02-30T08:55"), "line 3" },
        { "hour 24", replaced("2001-12-24T08:55", "2001-12-24T24:00"), "line 3" },
        { "a run cut short", replaced(" 17 0 \r\n", " 17\r\n"), "eleven parts" },
        { "an unknown status", replaced("schedule exit", "schedule vanished"), "out of its form" },
        { "a negative duration", replaced("exit 3 1250", "exit 3 -1250"), "out of its form" },
        { "runs out of order", replaced("run 1 5 ", "run 1 2 "), "out of order" },
        { "a number not given out", replaced("next 8", "next 6"), "not given out" },
        { "an unknown line", good + "colour red\r\n", "no known kind" },
        { "a long line", good + "run " + std::string(5000, '1') + "\r\n", "longer than" },
    };
    for (const BadState& bad : cases) {
        SCOPED_TRACE(bad.name);
        TemporaryCurrentFolder folder;
        put_bytes(state_file, bad.text);
        StateTable state = sample_state();
        // next_id 99 makes the table differ from anything the file could hold, so a load that
        // wrote part of the table before failing would show in the comparison below.
        state.next_id = 99;
        const StateTable before = state;
        const StateOutcome outcome = load_state(state);
        EXPECT_EQ(outcome.failure, StateFailure::Unreadable);
        EXPECT_NE(outcome.message.find(bad.says), std::string::npos) << outcome.message;
        EXPECT_EQ(state, before);
    }
}

TEST(JobState, ALinkAFolderOrAFileTooLargeIsRefusedAndNeverWrittenThrough)
{
    TemporaryCurrentFolder folder;
    // save_state with a path writes a real file named elsewhere; its bytes are kept to show that
    // nothing is later written through the link.
    ASSERT_TRUE(save_state(sample_state(), "elsewhere").ok());
    const std::string elsewhere = bytes_of("elsewhere");
    // POSIX symlink returns 0 on success; state_file is then a link to elsewhere.
    ASSERT_EQ(symlink("elsewhere", state_file), 0);
    StateTable state;
    StateOutcome outcome = load_state(state);
    EXPECT_EQ(outcome.failure, StateFailure::Unreadable);
    EXPECT_NE(outcome.message.find("link"), std::string::npos);
    // Saving refuses the link too: the target keeps its bytes and state_file stays a link instead
    // of being replaced.
    EXPECT_FALSE(save_state(StateTable {}).ok());
    EXPECT_EQ(bytes_of("elsewhere"), elsewhere);
    EXPECT_TRUE(std::filesystem::is_symlink(state_file));

    std::filesystem::remove(state_file);
    // A folder in the file's place is refused as Unreadable as well.
    std::filesystem::create_directory(state_file);
    EXPECT_EQ(load_state(state).failure, StateFailure::Unreadable);
    std::filesystem::remove(state_file);

    // A valid text followed by max_bytes line ends is over the limit however short the valid part
    // is, so only the size check can refuse it. state still equals a fresh table because none of
    // the loads above changed it.
    put_bytes(state_file, elsewhere + std::string(state_file_limits.max_bytes, '\n'));
    outcome = load_state(state);
    EXPECT_EQ(outcome.failure, StateFailure::Unreadable);
    EXPECT_NE(outcome.message.find("larger"), std::string::npos) << outcome.message;
    EXPECT_EQ(state, StateTable {});
}

TEST(JobState, ALineEndInAReasonNeverSplitsItsRun)
{
    TemporaryCurrentFolder folder;
    StateTable state;
    state.next_id = 2;
    // The reason holds a CR LF, a text shaped like a row line, a lone LF and 1000 more bytes, so
    // the save must both keep the run on one line and cut its length.
    state.rows[2].runs.push_back({ 1, 0, {}, RunTrigger::Schedule, RunStatus::NotStarted, 0, 0, 0, 0,
        "first\r\nrow 1 1 1 1 - -\n" + std::string(1000, 'x') });
    ASSERT_TRUE(save_state(state).ok());
    StateTable loaded;
    ASSERT_TRUE(load_state(loaded).ok());
    // Row index 0 keeps default options, so the text shaped like a row line was never read as a
    // line of its own.
    EXPECT_EQ(loaded.rows[0].options, RowOptions {});
    EXPECT_EQ(loaded.rows[2].runs.at(0).reason.size(), reason_limit);
    // "first" followed by CR LF comes back as "first" and two blanks: each CR and each LF becomes
    // one blank.
    EXPECT_TRUE(loaded.rows[2].runs.at(0).reason.starts_with("first  row 1"));
}

} // namespace
