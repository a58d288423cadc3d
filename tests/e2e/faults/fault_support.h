// Shared by the fault tests: a scratch directory, small data files written
// for one test, the menu form of the program, and the real program run as a
// child process with its exit code.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "tools/data/data_writer.h"

namespace faults {

class ScratchDirectory {
 public:
  ScratchDirectory();
  ~ScratchDirectory();
  ScratchDirectory(const ScratchDirectory&) = delete;
  ScratchDirectory& operator=(const ScratchDirectory&) = delete;
  const std::filesystem::path& Path() const { return path_; }
  std::string File(const std::string& name) const { return (path_ / name).string(); }

 private:
  std::filesystem::path path_;
};

void WriteBytes(const std::filesystem::path& path, const std::vector<uint8_t>& bytes);

// n entries named like "TOWN 0007", in name order, spread north to south
// and all near one point.
std::vector<datawriter::PlainEntry> Towns(int n);
datawriter::DataImages Images(const std::vector<datawriter::PlainEntry>& entries);
// Writes the names and points files of the entries into the directory, and
// bruvex.ita paired with them (the entries in no comune).
void WriteDataFiles(const std::filesystem::path& directory, const std::vector<datawriter::PlainEntry>& entries);

// The menu's start-up in English (country 44) with no mouse and no data files.
void StartMenu();

// The program's file reading: the data files the build wrote.
std::string BuiltDataDirectory();
std::string Binary();

}  // namespace faults
