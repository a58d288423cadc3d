#include <cstdlib>
#include <ctime>

#include "platform/dos/dos.h"

namespace dos {
namespace {

std::vector<std::string>& Words() {
  static std::vector<std::string> words;
  return words;
}

bool IsSeparator(unsigned char c) { return c <= ' ' || c == 0x7F; }

}  // namespace

void SetCommandLine(const std::vector<std::string>& arguments) {
  std::vector<std::string>& words = Words();
  words.clear();
  // DOS sees one command line: whatever the shell grouped is split again.
  for (const std::string& argument : arguments) {
    std::string word;
    for (char c : argument) {
      if (IsSeparator(static_cast<unsigned char>(c))) {
        if (!word.empty()) words.push_back(word);
        word.clear();
      } else {
        word.push_back(c);
      }
    }
    if (!word.empty()) words.push_back(word);
  }
}

const std::vector<std::string>& CommandLineWords() { return Words(); }

std::optional<std::string> Environment(const std::string& name) {
  const char* value = std::getenv(name.c_str());
  if (value == nullptr) return std::nullopt;
  return std::string(value);
}

uint32_t ClockSeed() {
  timespec now{};
  clock_gettime(CLOCK_REALTIME, &now);
  return static_cast<uint32_t>(now.tv_sec) * 100u + static_cast<uint32_t>(now.tv_nsec / 10000000);
}

}  // namespace dos
