/*
 * Loads and saves the job table as 50 lines, five per row in the order file_order gives, and
 * applies the changes that a click on a grid field makes to a row. fields_of turns that order into
 * pointers into one Job, so loading and saving walk the same sequence.
 */
#include "tobrin/job_table.h"

#include "tobrin/job_columns.h"

#include "common/text_file.h"

#include <filesystem>

namespace tobrin {

namespace {

// A job's fields in the order the file holds them.
std::array<common::ByteText*, fields_per_job> fields_of(Job& job)
{
    std::array<common::ByteText*, fields_per_job> fields {};
    // file_order() holds member pointers, so job.*p names the field and & takes its address.
    for (std::size_t i = 0; i < fields.size(); ++i)
        fields[i] = &(job.*file_order()[i]);
    return fields;
}

std::array<const common::ByteText*, fields_per_job> fields_of(const Job& job)
{
    std::array<const common::ByteText*, fields_per_job> fields {};
    for (std::size_t i = 0; i < fields.size(); ++i)
        fields[i] = &(job.*file_order()[i]);
    return fields;
}

bool is_free(const Job& job) { return job.command.empty(); }

common::ByteText toggled(const common::ByteText& value, const char* from, const char* to, const char* other)
{
    return value.bytes() == from ? common::ByteText(to) : common::ByteText(other);
}

} // namespace

LoadOutcome load_jobs(JobTable& jobs, const std::string& path)
{
    std::error_code error;
    // std::filesystem::status follows links, unlike the state file's check, so a link to a regular
    // file is read.
    const auto status = std::filesystem::status(path, error);
    if (status.type() == std::filesystem::file_type::not_found)
        return { LoadFailure::Missing, {} };
    if (status.type() == std::filesystem::file_type::directory)
        return { LoadFailure::Unreadable, "it is a folder" };
    // A FIFO or a device would block the start or never end.
    if (status.type() != std::filesystem::file_type::regular)
        return { LoadFailure::Unreadable, "it is not a regular file" };
    // Read whole or not at all: a file refused part-way (a planted link, a
    // size or a line beyond the limits of a settings file) changes no row.
    common::TextReader reader;
    // Starting from a copy keeps the fields a short file does not reach as they were.
    JobTable loaded = jobs;
    std::string line;
    if (reader.open(path, common::settings_file_limits)) {
        bool more = true;
        for (Job& job : loaded) {
            for (common::ByteText* field : fields_of(job)) {
                // Once a read fails no more are tried, so each later field keeps its old value;
                // reading stops after 50 lines, so further lines are never read.
                more = more && reader.read_line(line);
                if (more)
                    *field = common::ByteText::from_bytes(std::move(line));
            }
        }
    }
    if (!reader.outcome().ok())
        return { LoadFailure::Unreadable, common::failure_clause(reader.outcome()) };
    jobs = std::move(loaded);
    return {};
}

common::SaveOutcome save_jobs(const JobTable& jobs, const std::string& path)
{
    std::vector<std::string> lines;
    for (const Job& job : jobs) {
        for (const common::ByteText* field : fields_of(job))
            lines.push_back(field->bytes());
    }
    return common::save_lines_atomically(path, lines);
}

void toggle_run(JobTable& jobs, int row)
{
    Job& job = jobs.at(row);
    if (is_free(job))
        return;
    // "Y" becomes "N", and anything else, empty included, becomes "Y".
    job.run = toggled(job.run, "Y", "N", "Y");
}

void toggle_style(JobTable& jobs, int row)
{
    Job& job = jobs.at(row);
    if (is_free(job))
        job.style = {};
    else
        job.style = toggled(job.style, "Min", "Norm", "Min");
}

void clear_if_free(JobTable& jobs, int row, common::ByteText Job::*field)
{
    Job& job = jobs.at(row);
    if (!is_free(job))
        return;
    // The field is emptied only on a free row, one whose command is empty.
    job.*field = {};
}

void click_column(JobTable& jobs, int row, const JobColumn& column)
{
    switch (column.edit) {
    // A browse click changes nothing in the table.
    case ColumnEdit::Browse:
        return;
    case ColumnEdit::EmptyIfFree:
        clear_if_free(jobs, row, column.field);
        return;
    case ColumnEdit::ToggleRun:
        toggle_run(jobs, row);
        return;
    case ColumnEdit::ToggleStyle:
        toggle_style(jobs, row);
        return;
    }
}

} // namespace tobrin
