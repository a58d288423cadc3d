#include <sys/stat.h>
#include <unistd.h>

#include <array>

#include "platform/dos/dos.h"

#ifndef BRUVEX_DATA_DIR
#define BRUVEX_DATA_DIR "/usr/local/share/bruvex"
#endif
// Where the install puts the data, seen from the directory of the program.
#ifndef BRUVEX_DATA_DIR_FROM_BIN
#define BRUVEX_DATA_DIR_FROM_BIN "../share/bruvex"
#endif

namespace dos {
namespace {

// Only a regular file can be a data file: a FIFO, a device or a socket
// would block the first read or never end, and is skipped like a directory.
bool IsDataFileCandidate(const std::string& path) {
  struct stat info{};
  return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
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
    if (IsDataFileCandidate(candidate)) return candidate;
    start = end + 1;
  }
  return "";
}

// directory joined with a relative path, its ".." and "." taken out.
std::string Resolve(const std::string& directory, std::string_view relative) {
  std::string out = directory;
  size_t start = 0;
  while (start <= relative.size()) {
    size_t end = relative.find('/', start);
    if (end == std::string_view::npos) end = relative.size();
    const std::string_view part = relative.substr(start, end - start);
    if (part == "..") {
      const size_t slash = out.rfind('/');
      out.resize(slash == std::string::npos || slash == 0 ? 1 : slash);
    } else if (!part.empty() && part != ".") {
      out = JoinDirectory(out, part);
    }
    start = end + 1;
  }
  return out;
}

}  // namespace

std::string ExecutableDirectory() {
  std::array<char, 4096> path{};
  const ssize_t length = ::readlink("/proc/self/exe", path.data(), path.size() - 1);
  if (length <= 0 || static_cast<size_t>(length) >= path.size() - 1) return "";
  std::string program(path.data(), static_cast<size_t>(length));
  const size_t slash = program.rfind('/');
  if (program.front() != '/' || slash == std::string::npos) return "";
  return slash == 0 ? "/" : program.substr(0, slash);
}

std::string PathBesideProgram(std::string_view relative) {
  const std::string directory = ExecutableDirectory();
  return directory.empty() ? "" : Resolve(directory, relative);
}

std::vector<std::string> InstalledDataDirectories() {
  std::vector<std::string> directories;
  const std::string beside = PathBesideProgram(BRUVEX_DATA_DIR_FROM_BIN);
  if (!beside.empty()) directories.push_back(beside);
  // The configured directory, unless it is the same one spelt differently.
  const std::string configured = BRUVEX_DATA_DIR;
  struct stat a{}, b{};
  const bool same = !directories.empty() &&
                    (directories[0] == configured ||
                     (::stat(directories[0].c_str(), &a) == 0 && ::stat(configured.c_str(), &b) == 0 &&
                      a.st_dev == b.st_dev && a.st_ino == b.st_ino));
  if (!same) directories.push_back(configured);
  return directories;
}

std::string DataSearchPlaces() {
  std::string places = "the current directory, PATH, APPEND";
  const std::vector<std::string> installed = InstalledDataDirectories();
  for (size_t i = 0; i < installed.size(); ++i) {
    places += i + 1 == installed.size() ? " and " : ", ";
    places += installed[i];
  }
  return places;
}

std::string FindDataFile(std::string_view name) {
  std::string bare(name);
  if (IsDataFileCandidate(bare)) return bare;
  for (const char* variable : {"PATH", "APPEND"}) {
    std::optional<std::string> list = Environment(variable);
    if (!list) continue;
    std::string found = SearchList(*list, name);
    if (!found.empty()) return found;
  }
  for (const std::string& directory : InstalledDataDirectories()) {
    std::string installed = JoinDirectory(directory, name);
    if (IsDataFileCandidate(installed)) return installed;
  }
  return "";
}

}  // namespace dos
