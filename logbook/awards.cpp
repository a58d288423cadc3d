#include "logbook/awards.h"

#include <cstdlib>

#include "logbook/log_position.h"

namespace logbook {
namespace {

std::string Upper(std::string_view text) {
  std::string upper(text);
  for (char& c : upper) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return upper;
}

struct BandEdge {
  const char* name;
  double low, high;  // MHz
};
// The amateur bands of ADIF's Band enumeration that a FREQ may fall in.
constexpr BandEdge kBands[] = {
    {"2190M", 0.1357, 0.1378}, {"630M", 0.472, 0.479}, {"160M", 1.8, 2.0},    {"80M", 3.5, 4.0},
    {"60M", 5.06, 5.45},       {"40M", 7.0, 7.3},     {"30M", 10.1, 10.15},  {"20M", 14.0, 14.35},
    {"17M", 18.068, 18.168},   {"15M", 21.0, 21.45},  {"12M", 24.89, 24.99}, {"10M", 28.0, 29.7},
    {"6M", 50, 54},            {"4M", 70, 71},        {"2M", 144, 148},      {"70CM", 420, 450},
};

std::string DateText(std::string_view digits) {
  if (digits.size() != 8) return std::string(digits);
  return std::string(digits.substr(0, 4)) + "-" + std::string(digits.substr(4, 2)) + "-" +
         std::string(digits.substr(6, 2));
}

}  // namespace

int BandIndex(const std::vector<adif::Field>& fields, std::string& bandName) {
  bandName = Upper(TrimmedField(fields, "BAND"));
  if (bandName.empty()) {
    const std::string frequency(TrimmedField(fields, "FREQ"));
    char* end = nullptr;
    const double mhz = frequency.empty() ? 0 : std::strtod(frequency.c_str(), &end);
    if (end == nullptr || *end != '\0') return -2;
    for (const BandEdge& band : kBands) {
      if (mhz >= band.low && mhz <= band.high) bandName = band.name;
    }
    if (bandName.empty()) return -1;
  }
  for (size_t i = 0; i < kHfBands.size(); ++i) {
    if (kHfBands[i] == bandName) return static_cast<int>(i);
  }
  return -1;
}

ModeClass ModeClassOf(std::string_view mode) {
  const std::string upper = Upper(mode);
  if (upper == "CW") return ModeClass::Cw;
  if (upper == "SSB" || upper == "AM" || upper == "FM" || upper == "USB" || upper == "LSB" || upper == "DIGITALVOICE") {
    return ModeClass::Phone;
  }
  return ModeClass::Digital;
}

bool Confirmed(const std::vector<adif::Field>& fields) {
  for (const char* name : {"QSL_RCVD", "LOTW_QSL_RCVD", "EQSL_QSL_RCVD"}) {
    const std::string_view value = TrimmedField(fields, name);
    if (value == "Y" || value == "y") return true;
  }
  return false;
}

void CountRecord(AwardTally& tally, const adif::Unit& record, const Filled& filled) {
  const std::vector<adif::Field>& fields = record.fields;
  const bool confirmed = Confirmed(fields);
  // The comune: the one the log names, else the one its position gives.
  const std::string_view named = TrimmedField(fields, "APP_BRUVEX_COMUNE");
  if (named.size() > 7 && named[6] == ' ' && std::string_view(named.substr(0, 6)).find_first_not_of("0123456789") ==
                                                  std::string_view::npos) {
    ComuneTally& comune = tally.comuni[static_cast<uint32_t>(std::atol(std::string(named.substr(0, 6)).c_str()))];
    comune.name = std::string(named.substr(7));
    comune.worked = true;
    comune.confirmed = comune.confirmed || confirmed;
  } else if (filled.hasComune) {
    ComuneTally& comune = tally.comuni[filled.comune];
    comune.name = filled.comuneName;
    comune.worked = true;
    comune.confirmed = comune.confirmed || confirmed;
  }
  const Position& worked = filled.worked;
  if (tally.wantSquares && worked.kind == PositionKind::Cell && worked.point.latitude >= 35 && worked.point.latitude < 48 &&
      worked.point.longitude >= 6 && worked.point.longitude < 19) {
    tally.squares.insert(worked.cell.text.substr(0, worked.cell.text.size() >= 6 ? 6 : 4));
  }

  const long dxcc = NumberField(fields, "DXCC");
  if (dxcc != kItaly && dxcc != kSardinia) return;
  if (filled.province.empty()) {
    ++tally.italianWithoutProvince;
    return;
  }
  const Date date = RecordDate(fields);
  if (date < kAwardStart || date < MadeOn(filled.province)) {
    ++tally.notCounted;
    return;
  }
  ProvinceTally& province = tally.provinces[filled.province];
  std::string band;
  const int index = BandIndex(fields, band);
  if (index < 0) {
    province.otherBands = true;
    return;
  }
  const auto mode = static_cast<uint8_t>(1u << static_cast<unsigned>(ModeClassOf(TrimmedField(fields, "MODE"))));
  province.worked = true;
  province.bandsWorked |= static_cast<uint16_t>(1u << index);
  province.modesWorked |= mode;
  if (confirmed) {
    province.confirmed = true;
    province.bandsConfirmed |= static_cast<uint16_t>(1u << index);
    province.modesConfirmed |= mode;
  }
  const std::string when = DateText(TrimmedField(fields, "QSO_DATE"));
  const bool better = !province.hasExtract || (confirmed && !province.extract.confirmed) ||
                      (confirmed == province.extract.confirmed && when < province.extract.date);
  if (better) {
    province.hasExtract = true;
    province.extract = ExtractLine{std::string(TrimmedField(fields, "CALL")), when, band,
                                   Upper(TrimmedField(fields, "MODE")), confirmed};
  }
}

int WorkedInForce(const AwardTally& tally, bool confirmed) {
  int count = 0;
  for (const auto& [code, province] : tally.provinces) {
    if (InForceToday(code) && (confirmed ? province.confirmed : province.worked)) ++count;
  }
  return count;
}

std::string ProvinceName(std::string_view code) {
  const Subdivision* subdivision = FindSubdivision(code);
  return subdivision == nullptr ? std::string() : std::string(subdivision->name);
}

}  // namespace logbook
