// The transformer data file (".tra"): eleven lines ended by CR LF, the name it
// was saved under, the texts of the input fields Text1 to Text9 and the mains
// text. This moves texts between a file and the caller; which fields they
// come from and go to is the Select File window's business. No Qt.
#pragma once

#include "common/byte_text.h"
#include "common/outcome.h"

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace transformer {

inline constexpr int data_field_count = 9;

// What a save writes after the name: Text1 ... Text9 as shown, then the mains
// text, which keeps the bytes it was loaded with while it is not edited.
struct TransformerData {
    std::array<std::string, data_field_count> fields;
    common::ByteText mains;
};

// The message of every failed load or save; beneath it, on a line of its
// own, comes the reason when the file was refused for what it is, holds a
// number too large, or could not be written, as the message alone reads as
// if the file were merely damaged.
inline constexpr const char* data_file_error = "Error in transformer file";

enum class DataFileFailure {
    None,
    NotOpened, // missing, unreadable, or refused for what it is
    Incomplete, // fewer than eleven lines, or a line beyond the limits
    NumberTooLarge, // a field holds a number too large to hold (1e999)
    NotSaved, // not written, or refused, with any old file left as it was
};

using DataFileOutcome = common::Outcome<DataFileFailure>;

// What a load gives: the field lines read so far, each already converted to
// its number's general text, and the mains line byte for byte when the file
// got that far. A short file gives fewer fields and no mains text; only a
// complete one is ok().
struct LoadedData : DataFileOutcome {
    std::vector<std::string> fields;
    std::optional<common::ByteText> mains;
};

// The typed name, with ".tra" added unless it holds ".tra" anywhere
// (case-sensitive: "old.trafo" stays, "big.TRA" becomes "big.TRA.tra").
std::string data_file_name(std::string_view typed);

// True when the file can be opened for reading; every failure gives false.
bool data_file_exists(const std::string& path);

// Writes the name line and the data beside the target and renames it over the
// target only when every line was written: a failure leaves any old file
// intact. An existing file that may not be written is left alone too. The
// message has the reason beneath: the system's ("No space left on device"),
// or the target's refusal (a link another user planted, a FIFO or device).
DataFileOutcome save_data_file(
    const std::string& path, const std::string& name_line, const TransformerData& data);

// No fields when the file cannot be opened. The first line is skipped; lines
// after the eleventh are ignored. A file above the size or line-length limit
// of a settings file stops the load where it was found, and so does a field
// whose number is too large to hold (such as 1e999): the fields before it are
// given. The message has the reason in these cases and for a file refused for
// what it is (a planted link, a FIFO or device); a missing or merely short
// file has no reason beyond itself.
LoadedData load_data_file(const std::string& path);

} // namespace transformer
