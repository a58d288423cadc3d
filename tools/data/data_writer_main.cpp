// bruvex_data_writer ENTRIES.csv NAMES_FILE POINTS_FILE [COMUNI.csv EXONYMS.csv TODAY_FILE]
// Validates the plain entries table and writes the two scrambled data files,
// and with the three more arguments the today file that pairs with them.
#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

#include "tools/data/data_writer.h"
#include "tools/data/today_writer.h"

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

bool ReadWhole(const char* path, std::string& text) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream whole;
  if (in.is_open()) whole << in.rdbuf();
  if (!in.is_open() || in.bad()) {
    std::cerr << "bruvex_data_writer: cannot read " << path << "\n";
    return false;
  }
  text = whole.str();
  return true;
}

std::string Base(const char* path) {
  std::string name(path);
  const size_t slash = name.rfind('/');
  return slash == std::string::npos ? name : name.substr(slash + 1);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4 && argc != 7) {
    std::cerr << "usage: bruvex_data_writer ENTRIES.csv NAMES_FILE POINTS_FILE [COMUNI.csv EXONYMS.csv TODAY_FILE]\n";
    return 2;
  }
  std::string entriesText, comuniText, exonymsText;
  if (!ReadWhole(argv[1], entriesText)) return 1;
  if (argc == 7 && (!ReadWhole(argv[4], comuniText) || !ReadWhole(argv[5], exonymsText))) return 1;
  std::vector<datawriter::PlainEntry> entries;
  std::vector<std::string> faults;
  datawriter::DataImages images;
  std::vector<uint8_t> today;
  bool good = datawriter::ReadEntries(argv[1], entriesText, entries, faults) &&
              datawriter::BuildDataImages(entries, images, faults);
  if (good && argc == 7) {
    good = datawriter::BuildTodayImage(entries, images, {Base(argv[4]), comuniText}, {Base(argv[5]), exonymsText},
                                       today, faults);
  }
  for (const std::string& fault : faults) std::cerr << fault << "\n";
  if (!good) {
    std::cerr << "bruvex_data_writer: " << faults.size() << " faults, no data files written\n";
    return 1;
  }
  if (!WriteWhole(argv[2], images.names) || !WriteWhole(argv[3], images.points) ||
      (argc == 7 && !WriteWhole(argv[6], today))) {
    std::cerr << "bruvex_data_writer: cannot write the data files\n";
    return 1;
  }
  std::cout << "bruvex_data_writer: " << entries.size() << " entries written to " << argv[2] << " and " << argv[3]
            << "\n";
  return 0;
}
