// The program's version as the banner, the About window and --version show
// it. The build takes the package's and the manual page's version from
// this line too.
#pragma once

inline constexpr const char* kVersion = "0.6b";
