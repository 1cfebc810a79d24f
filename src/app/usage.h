// The texts of --help and --version.
#pragma once

#include <string>

namespace app {

// Usage, every option, the keys of the viewer and the exit statuses.
std::string helpText();

// One line: the program's name and version.
std::string versionLine();

}  // namespace app
