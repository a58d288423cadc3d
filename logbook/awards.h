// The province award counted from a log as its rules count it: contacts on
// the HF bands (160 m to 10 m with the WARC bands) from 2 June 1948, a
// province from the day it was made, by band and mode class, worked and
// confirmed; the other bands apart; and the comuni worked and confirmed.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <string_view>

#include "logbook/fill_record.h"

namespace logbook {

constexpr std::array<std::string_view, 9> kHfBands = {"160M", "80M", "40M", "30M", "20M", "17M", "15M", "12M", "10M"};
enum class ModeClass : uint8_t { Cw, Phone, Digital };
constexpr size_t kModeClasses = 3;

// The band of BAND, else of FREQ (MHz): its index in kHfBands, -1 for
// another band, -2 when neither says.
int BandIndex(const std::vector<adif::Field>& fields, std::string& bandName);
ModeClass ModeClassOf(std::string_view mode);
bool Confirmed(const std::vector<adif::Field>& fields);

struct ExtractLine {
  std::string call, date, band, mode;
  bool confirmed = false;
};

struct ProvinceTally {
  uint16_t bandsWorked = 0, bandsConfirmed = 0;  // bits of kHfBands
  uint8_t modesWorked = 0, modesConfirmed = 0;   // bits of ModeClass
  bool worked = false, confirmed = false;
  bool otherBands = false;  // worked on a band the award does not count
  bool hasExtract = false;
  ExtractLine extract;  // the first confirmed contact, else the first worked
};

struct ComuneTally {
  std::string name;
  bool worked = false, confirmed = false;
};

struct AwardTally {
  std::map<std::string, ProvinceTally> provinces;  // by code, as counted (FO as FC)
  std::map<uint32_t, ComuneTally> comuni;          // by ISTAT code
  bool wantSquares = false;                        // gather the squares (--squares)
  std::set<std::string> squares;                   // 4 or 6 characters, within Italy's frame
  uint64_t italianWithoutProvince = 0;
  uint64_t notCounted = 0;  // before 1948, or before the province was made
};

void CountRecord(AwardTally& tally, const adif::Unit& record, const Filled& filled);

// Worked and confirmed provinces among today's.
int WorkedInForce(const AwardTally& tally, bool confirmed);
std::string ProvinceName(std::string_view code);

}  // namespace logbook
