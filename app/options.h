// Command-line options and the country.
#pragma once

namespace app {

void ParseOptions();  // may end the program through ShowHelp
void QueryCountry();
[[noreturn]] void ShowHelp();

}  // namespace app
