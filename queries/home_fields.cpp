#include "queries/home_fields.h"

#include <algorithm>

#include "geo/great_circle.h"
#include "queries/number_print.h"
#include "settings/query_texts.h"
#include "settings/settings.h"

namespace queries {
namespace {

// The column of the first line's value: past its label and the blanks after it.
size_t ValueColumn(const std::string& answer) {
  const size_t end = answer.find('\n');
  const std::string first = answer.substr(0, end);
  const size_t gap = first.find("  ");
  if (gap == std::string::npos) return 0;
  const size_t value = first.find_first_not_of(' ', gap);
  size_t width = 0;
  for (size_t i = 0; i < value && i < first.size(); ++i) width += (static_cast<unsigned char>(first[i]) & 0xC0) != 0x80;
  return width;
}

geo::Course CourseTo(const HomePosition& home, double latitudeSeconds, double longitudeSeconds) {
  return geo::GreatCircle(home.latitudeSeconds / 3600.0, home.longitudeSeconds / 3600.0, latitudeSeconds / 3600.0,
                          longitudeSeconds / 3600.0);
}

// The records write a decimal point; the text the session's decimal mark.
std::string Fixed(double value, int decimals) { return FixedText(value, decimals); }
std::string Shown(double value, int decimals) { return FixedText(value, decimals, settings::DecimalMark()); }

}  // namespace

void AddHomeFields(Record& record, const HomePosition& home, double latitudeSeconds, double longitudeSeconds) {
  const geo::Course course = CourseTo(home, latitudeSeconds, longitudeSeconds);
  record.emplace_back("fromDistanceKm", JsonValue{Fixed(course.km, 3), JsonValue::Type::Number});
  record.emplace_back("fromBearingDegrees", JsonValue{Fixed(course.bearingDegrees, 1), JsonValue::Type::Number});
}

void AddNullHomeFields(Record& record) {
  record.emplace_back("fromDistanceKm", JsonValue{"", JsonValue::Type::Null});
  record.emplace_back("fromBearingDegrees", JsonValue{"", JsonValue::Type::Null});
}

std::string HomeTextLine(const std::string& answer, const HomePosition& home, double latitudeSeconds,
                         double longitudeSeconds) {
  const geo::Course course = CourseTo(home, latitudeSeconds, longitudeSeconds);
  std::string label = settings::LabelText(settings::Label::FromHome);
  size_t width = 0;
  for (unsigned char c : label) width += (c & 0xC0) != 0x80;
  const size_t column = std::max(ValueColumn(answer), width + 2);
  while (width++ < column) label += ' ';
  return label + Shown(course.km, 1) + " km, " + Shown(course.bearingDegrees, 1) + "\xC2\xB0\n";
}

std::string HomeLineEnd(const HomePosition& home, double latitudeSeconds, double longitudeSeconds) {
  const geo::Course course = CourseTo(home, latitudeSeconds, longitudeSeconds);
  return "  " + Shown(course.km, 1) + " km " + Shown(course.bearingDegrees, 1) + "\xC2\xB0";
}

}  // namespace queries
