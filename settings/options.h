// Command-line options and the country.
#pragma once

#include <string>
#include <vector>

namespace settings {

void ParseOptions();  // may end the program through ShowHelp
void QueryCountry();
[[noreturn]] void ShowHelp();

// One line per command-line word that was passed over as not an option,
// for standard error; ParseOptions fills it afresh.
const std::vector<std::string>& OptionNotices();

}  // namespace settings
