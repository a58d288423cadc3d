// Which province a comune was in on a date, as the ADIF enumeration of
// Italy (DXCC 248) and Sardinia (DXCC 225) writes it: the comuni's history
// of data/province-history.csv and the codes of data/adif/, both written
// into the program at build time.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace logbook {

constexpr uint16_t kItaly = 248;
constexpr uint16_t kSardinia = 225;

// A date as the number YYYYMMDD (QSO_DATE's digits).
using Date = uint32_t;
constexpr Date kAwardStart = 19480602;  // the province award counts from here

struct Subdivision {
  uint16_t dxcc;
  std::string_view code;
  std::string_view name;
  bool importOnly;  // read in old logs, never written
};
std::span<const Subdivision> Subdivisions();
const Subdivision* FindSubdivision(std::string_view code);
// A code read from a log, as the province it stands for is written now:
// FO as FC, PS as PU; any other code as it is.
std::string_view CountedCode(std::string_view code);
// Today's provinces (the ISTAT list the data are of): 107 codes.
bool InForceToday(std::string_view code);
// The date a province was made, for those made since 1948; 0 for the others.
Date MadeOn(std::string_view code);

struct ProvinceOnDate {
  bool known = false;
  std::string code;  // known: the sigla in force on the date
  // Unknown: the province of the nearest date the data know, and that date.
  std::string nearestCode;
  Date nearestDate = 0;
};
// The province of the comune (today's ISTAT code, today's sigla) on date.
// Date 0 (none known): the province of a comune that never changed, else
// unknown with the province of its last stretch the data know, dated 0.
ProvinceOnDate ProvinceOn(uint32_t istat, std::string_view todayCode, Date date);

// Dates of the same epoch give every comune the same answer of ProvinceOn:
// 0 for date 0, else one more than the dates before it where any answer
// changes.
uint32_t EpochOf(Date date);

// Whether YYYYMMDD is a date of the calendar.
bool IsDate(Date date);
// Days between two dates (b - a).
int64_t DaysBetween(Date a, Date b);

}  // namespace logbook
