#include "tools/tables/province_tables.h"

#include <cstdio>

#include "platform/cp437/cp437.h"
#include "text/utf8.h"
#include "towndb/province_checksum.h"
#include "towndb/towndb.h"

namespace tables {
namespace {

constexpr size_t kNameCapacity = 21;

// The fields of one CSV line; a field in double quotes may hold commas,
// and "" stands for a quote in it.
std::vector<std::string> Fields(std::string_view line) {
  std::vector<std::string> fields(1);
  bool quoted = false;
  for (size_t i = 0; i < line.size(); ++i) {
    const char c = line[i];
    if (quoted && c == '"' && i + 1 < line.size() && line[i + 1] == '"') {
      fields.back() += '"';
      ++i;
    } else if (c == '"') {
      quoted = !quoted;
    } else if (c == ',' && !quoted) {
      fields.emplace_back();
    } else {
      fields.back() += c;
    }
  }
  return fields;
}

std::vector<std::string> Lines(std::string_view text) {
  std::vector<std::string> lines;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    std::string line(text.substr(start, end - start));
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
    start = end + 1;
  }
  return lines;
}

// The name in code page 437, or a fault.
bool Cp437Name(const std::string& utf8, std::string& name, std::string& fault) {
  name.clear();
  for (size_t i = 0; i < utf8.size();) {
    const text::Utf8Char c = text::DecodeUtf8(utf8, i);
    const int byte = c.status == text::Utf8Status::Valid ? cp437::FromUnicode(c.codePoint) : -1;
    if (byte < 0x20 || byte == 0x7F) {
      fault = "'" + utf8 + "' holds a character that code page 437 has no printable byte for";
      return false;
    }
    name += static_cast<char>(byte);
    i += c.length;
  }
  if (name.empty() || name.size() > kNameCapacity) {
    fault = "'" + utf8 + "' has " + std::to_string(name.size()) + " characters, not 1 to 21";
    return false;
  }
  return true;
}

bool IsCode(const std::string& code) {
  return code.size() == 2 && code[0] >= 'A' && code[0] <= 'Z' && code[1] >= 'A' && code[1] <= 'Z';
}

// A C string literal of code page 437 bytes: octal escapes of three digits
// for anything but printable ASCII, so that no digit after one runs on.
std::string Literal(const std::string& bytes) {
  std::string out = "\"";
  for (char c : bytes) {
    const auto byte = static_cast<uint8_t>(c);
    if (byte >= 0x20 && byte < 0x7F && c != '"' && c != '\\') {
      out += c;
    } else {
      char escape[8];
      std::snprintf(escape, sizeof escape, "\\%03o", byte);
      out += escape;
    }
  }
  return out + "\"";
}

}  // namespace

bool ReadTables(std::string_view provincesCsv, std::string_view regionsCsv, Tables& tables,
                std::vector<std::string>& faults) {
  tables = Tables{};
  auto fault = [&](const char* file, size_t line, const std::string& what) {
    faults.push_back(std::string(file) + " line " + std::to_string(line) + ": " + what);
  };
  const std::vector<std::string> regionLines = Lines(regionsCsv);
  if (regionLines.empty() || regionLines[0] != "number,name") fault("regions.csv", 1, "the header is not number,name");
  for (size_t i = 1; i < regionLines.size(); ++i) {
    const std::vector<std::string> f = Fields(regionLines[i]);
    std::string name, why;
    if (f.size() != 2) fault("regions.csv", i + 1, "not two fields");
    else if (f[0] != std::to_string(i)) fault("regions.csv", i + 1, "numbered " + f[0] + ", not " + std::to_string(i));
    else if (!Cp437Name(f[1], name, why)) fault("regions.csv", i + 1, why);
    tables.regions.push_back(name);
  }
  if (tables.regions.size() != towndb::kRegionCount) {
    fault("regions.csv", regionLines.size(), std::to_string(tables.regions.size()) + " regions, not " +
                                                 std::to_string(towndb::kRegionCount));
  }

  const std::vector<std::string> provinceLines = Lines(provincesCsv);
  if (provinceLines.empty() || provinceLines[0] != "number,code,name,region") {
    fault("provinces.csv", 1, "the header is not number,code,name,region");
  }
  for (size_t i = 1; i < provinceLines.size(); ++i) {
    const std::vector<std::string> f = Fields(provinceLines[i]);
    Province province;
    std::string why;
    if (f.size() != 4) {
      fault("provinces.csv", i + 1, "not four fields");
    } else if (f[0] != std::to_string(i)) {
      fault("provinces.csv", i + 1, "numbered " + f[0] + ", not " + std::to_string(i));
    } else if (!IsCode(f[1])) {
      fault("provinces.csv", i + 1, "the code '" + f[1] + "' is not two capitals");
    } else if (!Cp437Name(f[2], province.name, why)) {
      fault("provinces.csv", i + 1, why);
    } else {
      province.code = f[1];
      std::string region;
      if (!Cp437Name(f[3], region, why)) region.clear();
      for (size_t r = 0; r < tables.regions.size(); ++r) {
        if (!region.empty() && tables.regions[r] == region) province.region = static_cast<uint8_t>(r + 1);
      }
      if (province.region == 0) fault("provinces.csv", i + 1, "no region is named '" + f[3] + "'");
      for (const Province& other : tables.provinces) {
        if (other.code == province.code) fault("provinces.csv", i + 1, "the code " + province.code + " is taken");
      }
    }
    tables.provinces.push_back(province);
  }
  if (tables.provinces.size() != towndb::kProvinceCount) {
    fault("provinces.csv", provinceLines.size(), std::to_string(tables.provinces.size()) + " provinces, not " +
                                                    std::to_string(towndb::kProvinceCount));
  }
  return faults.empty();
}

uint32_t ChecksumOf(const Tables& tables) {
  std::vector<towndb::ProvinceRow> rows;
  for (const Province& p : tables.provinces) rows.push_back({p.code.c_str(), p.name.c_str(), p.region});
  std::vector<const char*> regions;
  for (const std::string& r : tables.regions) regions.push_back(r.c_str());
  return towndb::ChecksumOfTables(rows.data(), rows.size(), regions.data(), regions.size());
}

std::string TablesSource(const Tables& tables) {
  std::string out =
      "// Written by bruvex_province_table_writer from data/provinces.csv and\n"
      "// data/regions.csv: the ISTAT provinces (the 103 of 1995-2005) and the 20\n"
      "// regions, in code page 437. Edit those tables, not this file.\n"
      "#include \"towndb/towndb.h\"\n\n"
      "namespace towndb {\n\n"
      "const ProvinceRow ProvinceTable[kProvinceCount] = {\n";
  for (const Province& p : tables.provinces) {
    out += "    {" + Literal(p.code) + ", " + Literal(p.name) + ", " + std::to_string(p.region) + "},\n";
  }
  out += "};\n\nconst char* const RegionTable[kRegionCount] = {\n";
  for (const std::string& r : tables.regions) out += "    " + Literal(r) + ",\n";
  char crc[16];
  std::snprintf(crc, sizeof crc, "0x%08X", ChecksumOf(tables));
  out += "};\n\nextern const uint32_t kProvinceTablesCrc = " + std::string(crc) + ";\n\n}  // namespace towndb\n";
  return out;
}

}  // namespace tables
