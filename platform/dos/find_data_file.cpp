#include <sys/stat.h>

#include "platform/dos/dos.h"

#ifndef BRUVEX_DATA_DIR
#define BRUVEX_DATA_DIR "/usr/local/share/bruvex"
#endif

namespace dos {
namespace {

bool IsPlainFile(const std::string& path) {
  struct stat info{};
  return ::stat(path.c_str(), &info) == 0 && !S_ISDIR(info.st_mode);
}

std::string JoinDirectory(const std::string& directory, std::string_view name) {
  if (directory.empty()) return std::string(name);
  if (directory.back() == '/') return directory + std::string(name);
  return directory + "/" + std::string(name);
}

std::string SearchList(const std::string& list, std::string_view name) {
  size_t start = 0;
  while (start <= list.size()) {
    size_t end = list.find(':', start);
    if (end == std::string::npos) end = list.size();
    std::string candidate = JoinDirectory(list.substr(start, end - start), name);
    if (IsPlainFile(candidate)) return candidate;
    start = end + 1;
  }
  return "";
}

}  // namespace

std::string_view InstalledDataDirectory() { return BRUVEX_DATA_DIR; }

std::string FindDataFile(std::string_view name) {
  std::string bare(name);
  if (IsPlainFile(bare)) return bare;
  for (const char* variable : {"PATH", "APPEND"}) {
    std::optional<std::string> list = Environment(variable);
    if (!list) continue;
    std::string found = SearchList(*list, name);
    if (!found.empty()) return found;
  }
  std::string installed = JoinDirectory(std::string(InstalledDataDirectory()), name);
  if (IsPlainFile(installed)) return installed;
  return "";
}

}  // namespace dos
