// The scheduler's job table: ten rows of five free texts, the settings file
// "tobrin.ini" that holds them (one value per line, CR LF, 50 lines) and the
// rules by which a click on a grid field changes a row. The texts are never
// validated or trimmed, and each keeps the bytes the file gave it; the
// windows show them and the tick reads them. No Qt.
#pragma once

#include "common/byte_text.h"
#include "common/outcome.h"
#include "common/text_file.h"

#include <array>
#include <string>

namespace tobrin {

inline constexpr int job_count = 10;
inline constexpr int fields_per_job = 5;
inline constexpr const char* settings_file = "tobrin.ini";

// The five texts of a row, in the order the file holds them.
struct Job {
    common::ByteText command; // program with its options; "" marks a free row
    common::ByteText time; // "hh:mm", or "xx:mm" for every hour
    common::ByteText run; // "Y" or "N" once clicked
    common::ByteText style; // "Min" or "Norm" once clicked
    common::ByteText days; // digits 1 (Sunday) to 7 (Saturday); "" is every day
    bool operator==(const Job&) const = default;
};

using JobTable = std::array<Job, job_count>;

enum class LoadFailure {
    None,
    Missing, // no file yet: a first run, with no message
    Unreadable, // a file that is there but cannot be read; the message says why
};

using LoadOutcome = common::Outcome<LoadFailure>;

// Fills the table from the settings file. A missing or unreadable file leaves
// the table as it was; a short file fills what it holds and leaves the rest;
// lines after the 50th are ignored. A lone LF also ends a line. A file beyond
// the size or line limits of a settings file, or a link another user planted
// in a shared folder, is unreadable too and changes no row.
LoadOutcome load_jobs(JobTable& jobs, const std::string& path = settings_file);

// Writes all 50 values through a temporary file renamed over the old one
// (over the file it points to, when the old one is a link).
// A failure, with the old file untouched, when the file could not be written
// or is one the user may not write to.
common::SaveOutcome save_jobs(const JobTable& jobs, const std::string& path = settings_file);

// A click on row's run flag: "Y" becomes "N", anything else "Y"; a free row
// keeps its flag.
void toggle_run(JobTable& jobs, int row);
// A click on row's style: "Min" becomes "Norm", anything else "Min"; on a
// free row the style is emptied.
void toggle_style(JobTable& jobs, int row);
// A click on row's time or days (field): emptied on a free row, kept otherwise.
void clear_if_free(JobTable& jobs, int row, common::ByteText Job::*field);

} // namespace tobrin
