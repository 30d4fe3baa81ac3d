#include "common/file_failure.h"

#include <cstring>

namespace common {

namespace {

std::string megabytes(std::uint64_t bytes) { return std::to_string(bytes >> 20) + " MB"; }

// What the user reads about each failure, as a sentence naming the file and
// as a clause to stand after its name. The two stand side by side so that
// they never tell different stories.
struct Wording {
    std::string message;
    std::string clause;
};

Wording wording(FileFailure failure, const std::string& path, ReadLimits limits)
{
    switch (failure) {
    case FileFailure::None:
        return {};
    case FileFailure::Missing:
        return { "The file " + path + " does not exist.", "it does not exist" };
    case FileFailure::Unreadable:
        return { "The file " + path + " cannot be opened.", "it cannot be opened" };
    case FileFailure::NotRegular:
        return { path
                + " is not a plain file (it is a folder, a device or a pipe, or a link to one), so it is neither read nor written.",
            "it is not a regular file" };
    case FileFailure::LinkRefused:
        return { path
                + " is a link that another user made in a folder that anyone may write to, so it is not followed: it could lead to a file of yours.",
            "it is a link that another user made in a folder anyone may write to" };
    case FileFailure::TooLarge:
        return { "The file " + path + " is larger than " + megabytes(limits.max_bytes)
                + ", far more than a file of its kind holds, so it is not read.",
            "it is larger than " + megabytes(limits.max_bytes) };
    case FileFailure::LineTooLong:
        return { "The file " + path + " has a line longer than " + std::to_string(limits.max_line)
                + " characters, far more than a file of its kind holds, so it is not read.",
            "it has a line longer than " + std::to_string(limits.max_line) + " characters" };
    case FileFailure::NotWritable:
        return { "The file " + path + " may not be written by you, so it is left as it is.",
            "you may not write to it" };
    case FileFailure::WriteFailed:
        return { "The file " + path + " could not be written, so it keeps what it held before.",
            "it could not be written" };
    }
    return {};
}

// The failures the system gives a reason for; the others are refusals of
// our own, whose clause is the reason.
bool has_system_reason(FileFailure failure)
{
    return failure == FileFailure::Unreadable || failure == FileFailure::WriteFailed;
}

} // namespace

FileOutcome file_failure(FileFailure failure, const std::string& path, int system_error, ReadLimits limits)
{
    FileOutcome outcome;
    if (failure == FileFailure::None)
        return outcome;
    Wording words = wording(failure, path, limits);
    outcome.failure = failure;
    if (!has_system_reason(failure))
        outcome.reason = std::move(words.clause);
    else if (system_error != 0)
        outcome.reason = std::strerror(system_error);
    outcome.message = has_system_reason(failure)
        ? with_system_reason(std::move(words.message), outcome.reason)
        : std::move(words.message);
    return outcome;
}

std::string failure_clause(const FileOutcome& outcome)
{
    if (!outcome.reason.empty())
        return outcome.reason;
    return wording(outcome.failure, {}, settings_file_limits).clause;
}

bool is_refusal(FileFailure failure)
{
    return failure == FileFailure::NotRegular || failure == FileFailure::LinkRefused
        || failure == FileFailure::TooLarge || failure == FileFailure::LineTooLong;
}

std::string with_system_reason(std::string message, const std::string& reason)
{
    if (reason.empty())
        return message;
    if (!message.empty() && message.back() == '.')
        message.pop_back(); // the full stop goes after the reason
    return message + " (" + reason + ").";
}

} // namespace common
