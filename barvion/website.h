// The maker's web site, which the calculator's link label shows and opens
// through the outside program shelexec. The address is kept here only.
#pragma once

#include <string>
#include <string_view>

namespace barvion {

inline constexpr std::string_view maker_web_address = "http://www.vandra.com.au";

// The command line the link label starts: "shelexec", a space, the address.
std::string website_command_line();

} // namespace barvion
