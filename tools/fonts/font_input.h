// Reading the input files of the font converters: plain or gzip-compressed.
#pragma once

#include <cstdio>
#include <optional>
#include <string>
#include <vector>

namespace fonttools {

// The whole file; a name ending in ".gz" is inflated through gzip.
inline std::optional<std::vector<unsigned char>> ReadInput(const std::string& path) {
  bool compressed = path.size() > 3 && path.compare(path.size() - 3, 3, ".gz") == 0;
  FILE* file = nullptr;
  if (compressed) {
    std::string command = "gzip -dc '" + path + "'";
    file = popen(command.c_str(), "r");
  } else {
    file = std::fopen(path.c_str(), "rb");
  }
  if (file == nullptr) return std::nullopt;
  std::vector<unsigned char> bytes;
  unsigned char buffer[4096];
  size_t got = 0;
  while ((got = std::fread(buffer, 1, sizeof buffer, file)) > 0) bytes.insert(bytes.end(), buffer, buffer + got);
  int status = compressed ? pclose(file) : std::fclose(file);
  if (status != 0 || bytes.empty()) return std::nullopt;
  return bytes;
}

}  // namespace fonttools
