#include "logbook/provinces.h"

#include <algorithm>
#include <array>
#include <vector>

#include "logbook/province_tables.h"

namespace logbook {
namespace {

constexpr std::string_view kUnknown = "??";

// Codes of the enumeration whose provinces are not among today's: those
// of Sardinia 2006-2016 (OT, OG, VS; CI and MD are import-only).
constexpr std::array<std::string_view, 3> kEndedIn2016 = {"OG", "OT", "VS"};

struct Made {
  std::string_view code;
  Date on;
};
// data/provinces-history/provinces-dates.csv: the provinces made since 1948.
constexpr Made kMade[] = {
    {"PN", 19680406}, {"IS", 19700303}, {"OR", 19740820}, {"BI", 19950101}, {"LC", 19950101}, {"LO", 19950101},
    {"RN", 19950101}, {"PO", 19950101}, {"KR", 19950101}, {"VV", 19950101}, {"VB", 19950101}, {"OT", 20060101},
    {"OG", 20060101}, {"VS", 20060101}, {"CI", 20060101}, {"MB", 20090630}, {"FM", 20090712}, {"BT", 20090727},
    {"SU", 20160428},
};

int64_t DayNumber(Date date) {
  // Days since a fixed origin, of the proleptic Gregorian calendar.
  int64_t y = date / 10000;
  const int64_t m = (date / 100) % 100;
  const int64_t d = date % 100;
  y -= m <= 2;
  const int64_t era = (y >= 0 ? y : y - 399) / 400;
  const int64_t yoe = y - era * 400;
  const int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + doe;
}

Date DayBefore(Date date) {
  uint32_t y = date / 10000, m = (date / 100) % 100, d = date % 100;
  if (d > 1) return date - 1;
  if (m > 1) {
    --m;
  } else {
    m = 12;
    --y;
  }
  static constexpr uint32_t kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  d = kDays[m - 1] + (m == 2 && ((y % 4 == 0 && y % 100 != 0) || y % 400 == 0));
  return y * 10000 + m * 100 + d;
}

Date DateOfDay(int64_t day) {
  // The inverse of DayNumber.
  const int64_t era = (day >= 0 ? day : day - 146096) / 146097;
  const int64_t doe = day - era * 146097;
  const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const int64_t mp = (5 * doy + 2) / 153;
  const int64_t d = doy - (153 * mp + 2) / 5 + 1;
  const int64_t m = mp + (mp < 10 ? 3 : -9);
  const int64_t y = yoe + era * 400 + (m <= 2);
  return static_cast<Date>(y * 10000 + m * 100 + d);
}

std::string CodeOf(const HistoryRow& row) { return std::string(row.code, 2); }

// Every date where some comune's answer changes: the start of each
// stretch, and inside a stretch no source covers, the first day nearer to
// the stretch after it than to the one before.
std::vector<Date> EpochStarts() {
  std::vector<Date> starts;
  const std::span<const HistoryRow> rows = HistoryRows();
  for (size_t i = 0; i < rows.size(); ++i) {
    if (rows[i].from != 0) starts.push_back(rows[i].from);
    const bool unknown = std::string_view(rows[i].code, 2) == "??";
    const bool between = i > 0 && i + 1 < rows.size() && rows[i - 1].istat == rows[i].istat &&
                         rows[i + 1].istat == rows[i].istat && rows[i].from != 0;
    if (unknown && between) {
      const int64_t lastBefore = DayNumber(rows[i].from) - 1;
      const int64_t after = DayNumber(rows[i + 1].from);
      starts.push_back(DateOfDay((lastBefore + after) / 2 + 1));
    }
  }
  std::sort(starts.begin(), starts.end());
  starts.erase(std::unique(starts.begin(), starts.end()), starts.end());
  return starts;
}

}  // namespace

std::span<const Subdivision> Subdivisions() { return SubdivisionRows(); }

const Subdivision* FindSubdivision(std::string_view code) {
  for (const Subdivision& subdivision : SubdivisionRows()) {
    if (subdivision.code == code) return &subdivision;
  }
  return nullptr;
}

std::string_view CountedCode(std::string_view code) {
  if (code == "FO") return "FC";
  if (code == "PS") return "PU";
  return code;
}

bool InForceToday(std::string_view code) {
  const Subdivision* subdivision = FindSubdivision(code);
  if (subdivision == nullptr || subdivision->importOnly) return false;
  return std::find(kEndedIn2016.begin(), kEndedIn2016.end(), code) == kEndedIn2016.end();
}

Date MadeOn(std::string_view code) {
  for (const Made& made : kMade) {
    if (made.code == code) return made.on;
  }
  return 0;
}

bool IsDate(Date date) {
  const uint32_t y = date / 10000, m = (date / 100) % 100, d = date % 100;
  if (y < 1900 || y > 2999 || m < 1 || m > 12 || d < 1) return false;
  static constexpr uint32_t kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  const uint32_t days = kDays[m - 1] + (m == 2 && ((y % 4 == 0 && y % 100 != 0) || y % 400 == 0));
  return d <= days;
}

int64_t DaysBetween(Date a, Date b) { return DayNumber(b) - DayNumber(a); }

uint32_t EpochOf(Date date) {
  if (date == 0) return 0;
  static const std::vector<Date> starts = EpochStarts();
  return 1 + static_cast<uint32_t>(std::upper_bound(starts.begin(), starts.end(), date) - starts.begin());
}

ProvinceOnDate ProvinceOn(uint32_t istat, std::string_view todayCode, Date date) {
  ProvinceOnDate answer;
  const std::span<const HistoryRow> rows = HistoryRows();
  const auto first = std::lower_bound(rows.begin(), rows.end(), istat,
                                      [](const HistoryRow& row, uint32_t code) { return row.istat < code; });
  auto last = first;
  while (last != rows.end() && last->istat == istat) ++last;
  if (first == last) {  // in today's province all along
    answer.known = true;
    answer.code = std::string(todayCode);
    return answer;
  }
  if (date == 0) {  // no date: known only for a comune that never changed province
    answer.nearestCode = CodeOf(*(last - 1)) != kUnknown || last - 1 == first ? CodeOf(*(last - 1)) : CodeOf(*(last - 2));
    return answer;
  }
  auto stretch = first;
  for (auto row = first; row != last; ++row) {
    if (row->from <= date) stretch = row;
  }
  if (CodeOf(*stretch) != kUnknown) {
    answer.known = true;
    answer.code = CodeOf(*stretch);
    return answer;
  }
  // The nearer of the stretches on either side that the data know.
  const auto before = stretch == first ? last : stretch - 1;
  const auto after = stretch + 1;
  const bool hasBefore = before != last && CodeOf(*before) != kUnknown;
  const bool hasAfter = after != last && CodeOf(*after) != kUnknown;
  const Date lastDayBefore = hasBefore ? DayBefore(stretch->from) : 0;
  const bool takeBefore =
      hasBefore && (!hasAfter || DaysBetween(lastDayBefore, date) <= DaysBetween(date, after->from));
  if (takeBefore) {
    answer.nearestCode = CodeOf(*before);
    answer.nearestDate = lastDayBefore;
  } else if (hasAfter) {
    answer.nearestCode = CodeOf(*after);
    answer.nearestDate = after->from;
  }
  return answer;
}

}  // namespace logbook
