// bruvex_province_table_writer PROVINCES.csv REGIONS.csv OUT.cpp: the
// source of the program's province and region tables (province_tables.h).
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tools/tables/province_tables.h"

namespace {

bool ReadFile(const char* path, std::string& text) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::ostringstream all;
  all << in.rdbuf();
  text = all.str();
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: bruvex_province_table_writer PROVINCES.csv REGIONS.csv OUT.cpp\n");
    return 2;
  }
  std::string provinces, regions;
  if (!ReadFile(argv[1], provinces) || !ReadFile(argv[2], regions)) {
    std::fprintf(stderr, "bruvex_province_table_writer: cannot read %s or %s\n", argv[1], argv[2]);
    return 1;
  }
  tables::Tables read;
  std::vector<std::string> faults;
  if (!tables::ReadTables(provinces, regions, read, faults)) {
    for (const std::string& fault : faults) std::fprintf(stderr, "bruvex_province_table_writer: %s\n", fault.c_str());
    return 1;
  }
  const std::string source = tables::TablesSource(read);
  std::ofstream out(argv[3], std::ios::binary);
  out << source;
  out.close();
  if (!out) {
    std::fprintf(stderr, "bruvex_province_table_writer: cannot write %s\n", argv[3]);
    return 1;
  }
  return 0;
}
