// The maker's name and web site address, shown by the main window and the
// about window; this is the one place the address is set.
#pragma once

#include <string_view>

namespace zarvel {

inline constexpr std::string_view maker_name = "Vandra";
inline constexpr std::string_view maker_web_address = "http://www.vandra.com.au";

} // namespace zarvel
