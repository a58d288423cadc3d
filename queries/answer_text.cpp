// Answers as aligned text for a person to read.
#include "queries/answer_text.h"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "geo/great_circle.h"
#include "platform/cp437/cp437.h"
#include "queries/angle_print.h"
#include "queries/area_place.h"
#include "queries/number_print.h"
#include "queries/square_query.h"
#include "settings/messages.h"
#include "settings/query_texts.h"
#include "settings/settings.h"
#include "text/printable.h"
#include "text/utf8.h"

namespace queries {
namespace {

// Characters as a terminal shows them: UTF-8 continuation bytes take no room.
size_t Width(const std::string& utf8) { return text::Utf8Columns(utf8); }

// Pads on the right by display columns instead of bytes, so a label with an accented letter still
// lines up. Text already as wide as width comes back whole, not cut.
std::string PadTo(std::string text, size_t width) {
  const size_t have = Width(text);
  if (have < width) text.append(width - have, ' ');
  return text;
}

using Lines = std::vector<std::pair<std::string, std::string>>;

// The panel's own words for the hemispheres.
std::string HemisphereWord(double angle, bool latitude) {
  // An angle of exactly 0 counts as North or East, because the other word needs a value below 0.
  const settings::MessageId id = latitude ? (angle < 0 ? settings::MessageId::South : settings::MessageId::North)
                                          : (angle < 0 ? settings::MessageId::West : settings::MessageId::East);
  // The message table holds code page 437, so the word is converted before it joins UTF-8 text.
  return cp437::ToUtf8(settings::MessageText(id));
}

// Goes over the lines twice: first for the widest label, then to pad every label to that width
// plus two. With labels of 5 and 9 columns both values start 11 columns in. An empty label leaves
// an indented value, which SquareText uses for the later rows of a list. No lines give an empty
// string.
std::string Block(const Lines& lines) {
  size_t width = 0;
  for (const auto& [label, value] : lines) width = std::max(width, Width(label));
  std::string out;
  for (const auto& [label, value] : lines) out += PadTo(label, width + 2) + value + "\n";
  return out;
}

// 41°53'45" North, with the panel's word for the hemisphere.
std::string DmsInWords(double angle, bool latitude) {
  std::string text = latitude ? DmsText(angle, 'N', 'S', settings::DecimalMark())
                              : DmsText(angle, 'E', 'W', settings::DecimalMark());
  // Drops the hemisphere letter that DmsText puts last, since the word takes its place. This takes
  // off one byte, so the letters passed above must stay plain ASCII.
  text.pop_back();
  return text + " " + HemisphereWord(angle, latitude);
}

// The lines of angles of one answer: the angle in words, then in decimal
// degrees in one column for them all, at least 17 columns in.
struct AngleRow {
  std::string label;
  // Arc-seconds, negative to the south and west.
  double angle;
  // Chooses North and South when true, East and West when false.
  bool latitude;
};
// All angles in words are built before a line is added, because the decimal column depends on the
// widest of them. Rows that should share that column must therefore come in one call.
void AddAngleLines(Lines& lines, const std::vector<AngleRow>& rows) {
  std::vector<std::string> words;
  // 15 columns hold a text like 41°53'45" North, and the gap of two added below makes the 17. A
  // text of 18 columns moves the decimals of all rows to column 20.
  size_t width = 15;
  for (const AngleRow& row : rows) {
    words.push_back(DmsInWords(row.angle, row.latitude));
    width = std::max(width, Width(words.back()));
  }
  for (size_t i = 0; i < rows.size(); ++i) {
    lines.emplace_back(rows[i].label, PadTo(words[i], width + 2) + DecimalDegrees(rows[i].angle, settings::DecimalMark()));
  }
}

// Both angles are arc-seconds, as DmsInWords takes them. The text has no padding, so it serves as
// a single value in a Block.
std::string PlaceLine(const std::string& locator, double latitude, double longitude) {
  return locator + "  " + DmsInWords(latitude, true) + "  " + DmsInWords(longitude, false);
}

std::string KindText(towndb::EntryKind kind) { return settings::KindName(kind) + " (" + std::to_string(kind) + ")"; }

// Today's province, "Monza e della Brianza (MB) Lombardia"; the menu's
// province line for an entry in no comune.
std::string ProvinceText(const EntryAnswer& entry) {
  const TodayPlace& today = entry.today;
  // The two sources differ in encoding: the menu's line is code page 437 and goes through
  // ScreenText, while today's names are UTF-8 and go through SafeText.
  if (today.provinceCode.empty()) return ScreenText(entry.province);
  return SafeText(today.provinceName + " (" + today.provinceCode + ") " + today.region);
}

// Adds to the lines already there, so that NearText can put the target above the entry and the
// distance below it, all in one Block with one label width.
void AddEntryLines(Lines& lines, const EntryAnswer& entry) {
  lines.emplace_back(settings::LabelText(settings::Label::Name), ScreenText(entry.name));
  lines.emplace_back(settings::LabelText(settings::Label::Kind), KindText(entry.kind));
  lines.emplace_back(settings::LabelText(settings::Label::Locator), entry.locator);
  AddAngleLines(lines, {{settings::LabelText(settings::Label::Latitude), static_cast<double>(entry.latitude), true},
                        {settings::LabelText(settings::Label::Longitude), static_cast<double>(entry.longitude), false}});
  lines.emplace_back(settings::LabelText(settings::Label::Province), ProvinceText(entry));
  // The comune of an entry that is not one itself.
  if (entry.today.istatCode.empty() && !entry.today.comune.empty()) {
    lines.emplace_back(settings::LabelText(settings::Label::Comune), SafeText(entry.today.comune));
  }
  // Tests whether a value is present, not its size, so a value of 0 is still printed.
  if (entry.value) lines.emplace_back(entry.valueLabel + ":", entry.valueText);
}

// Decimals as the session's language writes them.
std::string Fixed(double value, int decimals) { return FixedText(value, decimals, settings::DecimalMark()); }

// The two escaped bytes are the degree sign in UTF-8. It is one column wide but two bytes long.
std::string Degrees(double value) { return Fixed(value, 1) + "\xC2\xB0"; }

// Miles are worked out from the unrounded km, so the two figures are rounded separately and the
// second may differ slightly from a conversion of the printed first.
std::string KmAndMiles(double km) { return Fixed(km, 1) + " km (" + Fixed(km / geo::kKmPerMile, 1) + " mi)"; }


// Right-aligns text in a column of the given width. Wider text is written whole and pushes the
// rest of the line to the right.
void AppendPadLeft(std::string& out, std::string_view text, size_t width) {
  const size_t have = text::Utf8Columns(text);
  if (have < width) out.append(width - have, ' ');
  out.append(text);
}

void AppendScreenText(std::string& out, std::string_view cp437Text) {
  for (char c : cp437Text) {
    // Where char is signed, bytes from 0x80 up would be negative. The cast gives them their code
    // page value for the comparison and the lookup.
    const auto byte = static_cast<uint8_t>(c);
    // Printable ASCII is the same in both encodings and is copied directly. 0x7F is kept out of
    // this range because code page 437 has a glyph for it.
    if (byte >= 0x20 && byte < 0x7F) {
      out += c;
    } else {
      // The screen shows byte 0 as a blank cell.
      text::AppendUtf8(out, byte == 0 ? U' ' : cp437::ToUnicode(byte));
    }
  }
}

// The columns of a listed entry, the name as wide as nameWidth: name,
// kind, (province), locator, latitude and longitude with four decimals,
// value.
constexpr size_t kValueWidth = 9;  // 2,617,150
// A least width, not a limit: a longitude such as 9.2744 has six characters and gets one blank in
// front.
constexpr size_t kDegreesWidth = 7;  // 45.3575

}  // namespace

// Appends one line without a newline, leaving what out already holds. The name column takes
// nameWidth plus two blanks: with nameWidth 8, a name of 4 bytes gets 5 blanks and then 1 more, so
// the kind starts 10 columns in. A name longer than nameWidth is followed by a single blank.
void AppendEntryListLine(std::string& out, const EntryAnswer& entry, size_t nameWidth) {
  // Marks where this line begins, so that the trimming at the end cannot eat blanks of text that
  // was in out before.
  const size_t start = out.size();
  AppendScreenText(out, entry.name);
  // A code page 437 name is as wide as it has bytes.
  if (entry.name.size() < nameWidth + 1) out.append(nameWidth + 1 - entry.name.size(), ' ');
  out += ' ';
  AppendUnsigned(out, entry.kind);
  out += " (";
  out += entry.provinceCode;
  out += ") ";
  out += entry.locator;
  std::string degrees;
  for (const geo::ArcSeconds angle : {entry.latitude, entry.longitude}) {
    // The same string serves both angles, so it must be emptied before the second one is written.
    degrees.clear();
    AppendDegrees(degrees, angle, 4, settings::DecimalMark());
    out += ' ';
    AppendPadLeft(out, degrees, kDegreesWidth);
  }
  out += ' ';
  // Without a value the line would end in the separating blank, which the loop below takes off.
  if (entry.value) AppendPadLeft(out, entry.valueText, kValueWidth);
  while (out.size() > start && out.back() == ' ') out.pop_back();
}

std::string ScreenText(std::string_view cp437Text) {
  std::string out;
  AppendScreenText(out, cp437Text);
  return out;
}

std::string SafeText(std::string_view utf8) { return text::PrintableText(utf8); }

std::string EntryShortName(const EntryAnswer& entry) { return ScreenText(entry.name) + " (" + entry.provinceCode + ")"; }

std::string EntryText(const EntryAnswer& entry) {
  Lines lines;
  AddEntryLines(lines, entry);
  return Block(lines);
}

// The name's own length as the width means no padding beyond the two blanks, which suits a line
// standing alone.
std::string EntryListLine(const EntryAnswer& entry) { return EntryListLine(entry, entry.name.size()); }

std::string EntryListLine(const EntryAnswer& entry, size_t nameWidth) {
  std::string line;
  AppendEntryListLine(line, entry, nameWidth);
  return line;
}

// Finds the longest name first, then writes all lines into one string. Bytes can stand for columns
// here because the names are still code page 437. An empty list gives an empty string.
std::string EntryListText(const std::vector<EntryAnswer>& entries) {
  size_t nameWidth = 0;
  for (const EntryAnswer& entry : entries) nameWidth = std::max(nameWidth, entry.name.size());
  std::string out;
  for (const EntryAnswer& entry : entries) {
    AppendEntryListLine(out, entry, nameWidth);
    out += '\n';
  }
  return out;
}

std::string NearText(const NearAnswer& near) {
  Lines lines;
  lines.emplace_back(settings::LabelText(settings::Label::Near), PlaceLine(near.targetLocator, near.targetLatitude, near.targetLongitude));
  AddEntryLines(lines, near.town);
  lines.emplace_back(settings::LabelText(settings::Label::Distance), Fixed(near.distanceKm, 1) + " km");
  lines.emplace_back(settings::LabelText(settings::Label::Bearing), Degrees(near.bearingDegrees));
  // InComuneText is empty when no place was looked up, and the line is then left out instead of
  // showing a label with no value.
  if (const std::string in = InComuneText(near); !in.empty())
    lines.emplace_back(settings::LabelText(settings::Label::InComune), in);
  return Block(lines);
}

// The single-line form of NearText. Its parts are set apart by two blanks and not padded, so
// columns do not line up from one answer to the next.
std::string NearLine(const NearAnswer& near) {
  std::string line = near.targetLocator + "  " + EntryListLine(near.town) + "  " + Fixed(near.distanceKm, 1) + " km  " +
                     Degrees(near.bearingDegrees);
  if (const std::string in = InComuneText(near); !in.empty()) line += "  " + in;
  return line;
}

std::string PointText(const PointAnswer& point) {
  Lines lines;
  lines.emplace_back(settings::LabelText(settings::Label::Locator), point.locator);
  std::vector<AngleRow> angles = {{settings::LabelText(settings::Label::Latitude), point.latitude, true},
                                   {settings::LabelText(settings::Label::Longitude), point.longitude, false}};
  // The centre's rows join the same list before AddAngleLines runs, so all four decimals stand in
  // one column.
  if (point.showCentre) {
    angles.push_back({settings::LabelText(settings::Label::CentreLatitude), point.centreLatitude, true});
    angles.push_back({settings::LabelText(settings::Label::CentreLongitude), point.centreLongitude, false});
  }
  AddAngleLines(lines, angles);
  return Block(lines);
}

// Prints the centre and not the point, whatever showCentre says, so the centre fields must be
// filled in either case.
std::string PointLine(const PointAnswer& point) {
  return point.locator + "  " + DecimalDegrees(point.centreLatitude, settings::DecimalMark()) + "  " +
         DecimalDegrees(point.centreLongitude, settings::DecimalMark());
}

std::string DistanceText(const DistanceAnswer& distance) {
  Lines lines;
  lines.emplace_back(settings::LabelText(settings::Label::From),
                     PlaceLine(distance.from.locator, distance.from.latitude, distance.from.longitude));
  lines.emplace_back(settings::LabelText(settings::Label::To), PlaceLine(distance.to.locator, distance.to.latitude, distance.to.longitude));
  lines.emplace_back(settings::LabelText(settings::Label::Distance), KmAndMiles(distance.course.km));
  lines.emplace_back(settings::LabelText(settings::Label::Bearing), Degrees(distance.course.bearingDegrees));
  lines.emplace_back(settings::LabelText(settings::Label::ReverseBearing), Degrees(distance.reverseBearingDegrees));
  lines.emplace_back(settings::LabelText(settings::Label::EarthRadius), Fixed(geo::kEarthRadiusKm, 0) + " km");
  return Block(lines);
}

std::string DistanceLine(const DistanceAnswer& distance) {
  return distance.from.locator + "  " + distance.to.locator + "  " + Fixed(distance.course.km, 1) + " km  " +
         Fixed(distance.course.km / geo::kKmPerMile, 1) + " mi  " + Degrees(distance.course.bearingDegrees) + "  " +
         Degrees(distance.reverseBearingDegrees);
}

// Shared by NearText and NearLine, which both take an empty result as nothing to add. A point
// inside a comune gives its name and province; one at sea, abroad or beyond the grid is left to
// OffItalyText.
std::string InComuneText(const NearAnswer& near) {
  if (!near.place) return "";
  const PlaceAnswer& place = *near.place;
  if (place.kind != PlaceAnswer::Kind::Comune) return OffItalyText(place, near.targetLocator);
  std::string text = place.comune.name + " (" + place.comune.provinceCode + ")";
  // An otherComune without a value means it is not known, and is treated like false: the remark
  // appears only when the town is known to be the seat of another comune.
  if (near.otherComune.value_or(false)) text += ", " + settings::Phrase(settings::Say::AnotherComune);
  return text;
}

namespace {

// The code is kept as a number, which loses leading zeros, so they are put back here: 15146
// becomes 015146. The largest 32-bit value has ten digits and fits the buffer.
std::string IstatText(uint32_t code) {
  char text[16];
  std::snprintf(text, sizeof text, "%06u", code);
  return text;
}

std::string ProvinceAndRegion(const ComuneAnswer& comune) {
  return comune.provinceName + " (" + comune.provinceCode + "), " + comune.region;
}

std::string CornersText(const SquareAnswer& square) {
  // Just the south-west corner and the size are stored, so the opposite corner is added up in
  // arc-seconds: a south edge of 162000 (45 degrees) and a height of 150 put the north edge at 45
  // degrees, 2 minutes and 30 seconds.
  const double north = square.southSeconds + square.heightSeconds, east = square.westSeconds + square.widthSeconds;
  return DmsText(square.southSeconds, 'N', 'S') + " " + DmsText(square.westSeconds, 'E', 'W') + " - " +
         DmsText(north, 'N', 'S') + " " + DmsText(east, 'E', 'W');
}

// "  12.3%", right-aligned to "100.0%".
std::string PercentColumn(int tenths) {
  // 1000 tenths give 100.0%, which fills the six columns; 123 give 12.3% and get one blank in
  // front.
  std::string column;
  AppendPadLeft(column, PercentText(tenths, settings::DecimalMark()) + "%", 6);
  return column;
}

}  // namespace

std::string WhereText(const WhereAnswer& where) {
  Lines lines;
  lines.emplace_back(settings::LabelText(settings::Label::Point),
                     PlaceLine(where.targetLocator, where.targetLatitude, where.targetLongitude));
  lines.emplace_back(settings::LabelText(settings::Label::Comune), where.comune.name);
  lines.emplace_back(settings::LabelText(settings::Label::IstatCode), IstatText(where.comune.istat));
  lines.emplace_back(settings::LabelText(settings::Label::Province), ProvinceAndRegion(where.comune));
  // The seat, its distance and its bearing appear together or not at all, since the latter two
  // mean nothing without the seat.
  if (where.hasNearest) {
    lines.emplace_back(settings::LabelText(settings::Label::NearestSeat), EntryShortName(where.nearest));
    lines.emplace_back(settings::LabelText(settings::Label::Distance), Fixed(where.nearestKm, 1) + " km");
    lines.emplace_back(settings::LabelText(settings::Label::Bearing), Degrees(where.nearestBearingDegrees));
  }
  return Block(lines);
}

std::string WhereLine(const WhereAnswer& where) {
  std::string line = where.targetLocator + "  " + where.comune.name + " (" + where.comune.provinceCode + ") " +
                     IstatText(where.comune.istat) + " " + where.comune.region;
  if (where.hasNearest)
    line += "  " + EntryShortName(where.nearest) + " " + Fixed(where.nearestKm, 1) + " km " +
            Degrees(where.nearestBearingDegrees);
  return line;
}

std::string SquareText(const SquareAnswer& square) {
  Lines lines;
  lines.emplace_back(settings::LabelText(settings::Label::Square), square.locator + "  " + CornersText(square));
  lines.emplace_back(settings::LabelText(settings::Label::CellArea), Fixed(square.cellKm2, 1) + " km\xC2\xB2");
  // Adds one line per share in the order of the vector, so the largest come first as the answer
  // holds them. An empty vector adds nothing, not even the label.
  auto list = [&](settings::Label label, const std::vector<ShareAnswer>& shares, bool comuni) {
    std::string name = settings::LabelText(label);
    for (const ShareAnswer& share : shares) {
      const ComuneAnswer& c = share.comune;
      const std::string what = comuni ? c.name + " (" + c.provinceCode + ") " + IstatText(c.istat)
                                      : c.provinceCode + "  " + c.provinceName + ", " + c.region;
      lines.emplace_back(name, PercentColumn(share.tenths) + "  " + what);
      // The label belongs to the first row alone. Later rows carry an empty one, which Block pads
      // so that the percentages stay in their column.
      name.clear();
    }
  };
  list(settings::Label::Provinces, square.provinces, false);
  list(settings::Label::Comuni, square.comuni, true);
  // The sea and abroad when they count in the totals.
  if (square.sea.tenths > 0) lines.emplace_back(settings::LabelText(settings::Label::Sea), PercentColumn(square.sea.tenths));
  if (square.abroad.tenths > 0)
    lines.emplace_back(settings::LabelText(settings::Label::Abroad), PercentColumn(square.abroad.tenths));
  return Block(lines);
}

}  // namespace queries
