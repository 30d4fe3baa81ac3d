#include "transformer/data_file.h"

#include "common/number_text.h"
#include "common/text_file.h"

#include <cmath>

namespace transformer {

std::string data_file_name(std::string_view typed)
{
    std::string name(typed);
    if (name.find(".tra") == std::string::npos)
        name += ".tra";
    return name;
}

bool data_file_exists(const std::string& path)
{
    common::TextReader reader;
    return reader.open(path);
}

namespace {

// The fixed message, and beneath it the reason when the file was refused for
// what it is.
std::string message_for(const common::FileOutcome& read)
{
    if (!common::is_refusal(read.failure))
        return data_file_error;
    return data_file_error + std::string("\r\n") + read.message;
}

} // namespace

DataFileOutcome save_data_file(
    const std::string& path, const std::string& name_line, const TransformerData& data)
{
    common::AtomicFile file(path);
    file.write_line(name_line);
    for (const auto& field : data.fields)
        file.write_line(field);
    file.write_line(data.mains.bytes());
    // Every failed save says why beneath the fixed message, a full disk as
    // much as a refused file: only a failure with no reason at all has none.
    if (!file.commit()) {
        return common::failed(DataFileFailure::NotSaved,
            file.outcome().reason.empty() ? data_file_error
                                          : data_file_error + std::string("\r\n") + file.outcome().message);
    }
    return {};
}

LoadedData load_data_file(const std::string& path)
{
    LoadedData read;
    common::TextReader reader;
    if (!reader.open(path, common::settings_file_limits)) {
        read.failure = DataFileFailure::NotOpened;
        read.message = message_for(reader.outcome());
        return read;
    }
    std::string line;
    if (reader.read_line(line)) {
        while (read.fields.size() < data_field_count && reader.read_line(line)) {
            double value = common::lenient_number(line);
            // Saved again, such a field would be written as a word that
            // loads back as 0.
            if (!std::isfinite(value)) {
                read.failure = DataFileFailure::NumberTooLarge;
                read.message = data_file_error + std::string("\r\n") + "Line "
                    + std::to_string(read.fields.size() + 2) + " of " + path + ", \"" + line
                    + "\", is a number too large to hold.";
                return read;
            }
            read.fields.push_back(common::general_text(value));
        }
        if (read.fields.size() == data_field_count && reader.read_line(line))
            read.mains = common::ByteText::from_bytes(line);
    }
    if (!read.mains) {
        read.failure = DataFileFailure::Incomplete;
        read.message = message_for(reader.outcome());
    }
    return read;
}

} // namespace transformer
