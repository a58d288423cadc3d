// Small data files written for one test, opened through the town database.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "tools/data/data_writer.h"

namespace towndbtest {

datawriter::PlainEntry Entry(uint8_t kind, const std::string& cp437Name, uint16_t latitude, uint16_t longitude = 100,
                             uint16_t value = 0, uint8_t province = 1);

// A fresh directory under the system's temporary one, removed at the end.
class TempDirectory {
 public:
  TempDirectory();
  ~TempDirectory();
  std::string File(const std::string& name) const { return (path_ / name).string(); }
  void Write(const std::string& name, const std::vector<uint8_t>& bytes) const;

 private:
  std::filesystem::path path_;
};

// Writes the images of these entries and opens them as the names and
// points files; closes them when it goes.
class OpenDataFiles {
 public:
  explicit OpenDataFiles(const std::vector<datawriter::PlainEntry>& entries);
  OpenDataFiles(const std::vector<uint8_t>& names, const std::vector<uint8_t>& points);
  ~OpenDataFiles();

 private:
  void Open(const std::vector<uint8_t>& names, const std::vector<uint8_t>& points);
  TempDirectory directory_;
};

}  // namespace towndbtest
