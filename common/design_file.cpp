#include "common/design_file.h"

#include "common/text_file.h"

#include <algorithm>
#include <charconv>

namespace common {

namespace {

std::string header(const DesignKind& kind) { return kind.name + ' ' + std::to_string(kind.version); }

DesignOutcome refused(DesignFailure failure, std::string message)
{
    DesignOutcome outcome;
    outcome.failure = failure;
    outcome.message = std::move(message);
    return outcome;
}

} // namespace

std::string design_value(const DesignValues& values, std::string_view key)
{
    for (const auto& [name, text] : values)
        if (name == key)
            return text;
    return {};
}

DesignOutcome load_design(const std::string& path, const DesignKind& kind)
{
    std::vector<std::string> lines;
    FileOutcome read = read_all_lines(path, lines);
    if (!read.ok())
        return refused(DesignFailure::NotOpened, read.message);
    const std::string not_design
        = "The file " + path + " is not a " + kind.name + " file, so it was not opened.";
    if (lines.empty())
        return refused(DesignFailure::Foreign, not_design);
    const std::string& first = lines.front();
    if (first != header(kind)) {
        // "zarvel design 2", or an old "zarvel design 0": ours, but not a version this program reads.
        const std::string prefix = kind.name + ' ';
        int version = 0;
        const char* end = first.data() + first.size();
        if (first.size() > prefix.size() && first.compare(0, prefix.size(), prefix) == 0
            && std::from_chars(first.data() + prefix.size(), end, version).ptr == end)
            return refused(DesignFailure::OtherVersion,
                "The file " + path + " holds a " + kind.name + " of version " + std::to_string(version)
                    + ", and this program reads version " + std::to_string(kind.version)
                    + " only, so it was not opened.");
        return refused(DesignFailure::Foreign, not_design);
    }
    DesignValues found;
    for (size_t i = 1; i < lines.size(); ++i) {
        const std::string& line = lines[i];
        if (line.empty())
            continue;
        const size_t equals = line.find('=');
        const std::string key = line.substr(0, equals);
        const bool known = std::find(kind.keys.begin(), kind.keys.end(), key) != kind.keys.end();
        const bool repeated
            = std::any_of(found.begin(), found.end(), [&](const auto& v) { return v.first == key; });
        // A lone CR cannot come from a field, and a save would cut the text there.
        if (equals == std::string::npos || !known || repeated || line.find('\r') != std::string::npos)
            return refused(DesignFailure::Damaged,
                "Line " + std::to_string(i + 1) + " of " + path + " (\"" + line.substr(0, 40)
                    + "\") is not a value this program knows, so the file was not opened.");
        found.emplace_back(key, line.substr(equals + 1));
    }
    DesignOutcome outcome;
    for (const std::string& key : kind.keys)
        for (const auto& value : found)
            if (value.first == key)
                outcome.values.push_back(value);
    return outcome;
}

Outcome<DesignFailure> save_design(
    const std::string& path, const DesignKind& kind, const DesignValues& values)
{
    std::vector<std::string> lines { header(kind) };
    for (const std::string& key : kind.keys) {
        std::string text = design_value(values, key);
        text = text.substr(0, text.find_first_of("\r\n"));
        lines.push_back(key + '=' + text);
    }
    FileOutcome saved = save_lines_atomically(path, lines);
    if (!saved.ok())
        return failed(DesignFailure::NotSaved, saved.message);
    return {};
}

} // namespace common
