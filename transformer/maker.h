// Who makes the transformer calculator and where to find them: the about
// window, its link and one hot spot of the equivalent-circuit window all show
// these, so the web site address is set here and nowhere else. No Qt.
#pragma once

namespace transformer {

inline constexpr const char* maker_name = "Vandra";
inline constexpr const char* maker_web_site = "http://www.vandra.com.au";

} // namespace transformer
