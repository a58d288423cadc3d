// --help and --version, in the session's language.
#pragma once

#include <string>

namespace queries {

std::string HelpText();
std::string VersionText();

}  // namespace queries
