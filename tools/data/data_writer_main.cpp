// bruvex_data_writer ENTRIES.csv NAMES_FILE POINTS_FILE
// Validates the plain entries table and writes the two scrambled data files.
#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

#include "tools/data/data_writer.h"

namespace {

bool WriteWhole(const std::string& path, const std::vector<uint8_t>& bytes) {
  // Written beside the target and renamed, so a failed run never leaves a
  // half-written data file for the next build to take as up to date.
  std::string temporary = path + ".part";
  {
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (!out) return false;
  }
  return std::rename(temporary.c_str(), path.c_str()) == 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    std::cerr << "usage: bruvex_data_writer ENTRIES.csv NAMES_FILE POINTS_FILE\n";
    return 2;
  }
  std::ifstream in(argv[1], std::ios::binary);
  if (!in) {
    std::cerr << "bruvex_data_writer: cannot read " << argv[1] << "\n";
    return 1;
  }
  std::stringstream text;
  text << in.rdbuf();
  std::vector<datawriter::PlainEntry> entries;
  std::vector<std::string> faults;
  datawriter::DataImages images;
  bool good = datawriter::ReadEntries(argv[1], text.str(), entries, faults) &&
              datawriter::BuildDataImages(entries, images, faults);
  for (const std::string& fault : faults) std::cerr << fault << "\n";
  if (!good) {
    std::cerr << "bruvex_data_writer: " << faults.size() << " faults, no data files written\n";
    return 1;
  }
  if (!WriteWhole(argv[2], images.names) || !WriteWhole(argv[3], images.points)) {
    std::cerr << "bruvex_data_writer: cannot write " << argv[2] << " or " << argv[3] << "\n";
    return 1;
  }
  std::cout << "bruvex_data_writer: " << entries.size() << " entries written to " << argv[2] << " and " << argv[3]
            << "\n";
  return 0;
}
