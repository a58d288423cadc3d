// The command line and the locale: words split at NUL bytes (blanks stay
// inside a word, as no shell would pass them), the options parsed, the
// country read from the whole input as a locale name.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "settings/options.h"
#include "settings/settings.h"
#include "fuzz/support/fuzz_support.h"
#include "platform/dos/dos.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string input(reinterpret_cast<const char*>(data), size);
  std::vector<std::string> words;
  size_t start = 0;
  while (start <= input.size()) {
    size_t end = input.find('\0', start);
    if (end == std::string::npos) end = input.size();
    words.push_back(input.substr(start, end - start));
    start = end + 1;
  }
  fuzzsupport::StartMenu();
  settings::Current().CountryCode = 0;
  settings::Current().AdapterName = "auto";
  dos::SetCommandLine(words);
  try {
    settings::ParseOptions();
  } catch (const fuzzsupport::ProgramEnded& ended) {
    // Only the option list ends the program, with code 1.
    if (ended.code != 1) __builtin_trap();
  }
  if (settings::Current().AdapterName.size() > 12) __builtin_trap();
  if (settings::Current().TextColour > 15 || settings::Current().BackgroundColour > 7) __builtin_trap();
  dos::CountryCodeOfLocale(input);
  return 0;
}
