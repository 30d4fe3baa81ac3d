#include "job_table.h"

#include "text_file.h"

namespace tobrin {

namespace {

std::array<std::string*, fields_per_job> fields_of(Job& job)
{
    return { &job.command, &job.time, &job.run, &job.style, &job.days };
}

std::array<const std::string*, fields_per_job> fields_of(const Job& job)
{
    return { &job.command, &job.time, &job.run, &job.style, &job.days };
}

bool is_free(const Job& job) { return job.command.empty(); }

} // namespace

void load_jobs(JobTable& jobs, const std::string& path)
{
    common::TextReader reader;
    if (!reader.open(path))
        return;
    for (Job& job : jobs) {
        for (std::string* field : fields_of(job)) {
            if (!reader.read_line(*field))
                return;
        }
    }
}

bool save_jobs(const JobTable& jobs, const std::string& path)
{
    common::AtomicFile file(path);
    for (const Job& job : jobs) {
        for (const std::string* field : fields_of(job))
            file.write_line(*field);
    }
    return file.commit();
}

void toggle_run(JobTable& jobs, int row)
{
    Job& job = jobs.at(row);
    if (is_free(job))
        return;
    const bool was_yes = job.run == "Y";
    job.run = was_yes ? std::string("N") : std::string("Y");
}

void toggle_style(JobTable& jobs, int row)
{
    Job& job = jobs.at(row);
    if (is_free(job))
        job.style.clear();
    else
        job.style = job.style == "Min" ? std::string("Norm") : std::string("Min");
}

void clear_if_free(JobTable& jobs, int row, FreeField field)
{
    Job& job = jobs.at(row);
    if (!is_free(job))
        return;
    (field == FreeField::time ? job.time : job.days).clear();
}

} // namespace tobrin
