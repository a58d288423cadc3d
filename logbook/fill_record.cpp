#include "logbook/fill_record.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>

#include "geo/great_circle.h"
#include "geography/areas/areas_geometry.h"
#include "settings/logbook_texts.h"

namespace logbook {
namespace {

// A point at sea this near a comune's border is taken to lie in it: the
// limits of the comuni are generalised, and a seat may lie 0.6 km off them.
constexpr double kShoreKm = 1.0;
constexpr size_t kCellsHeld = 1 << 16;
constexpr size_t kLongestQth = 200;
constexpr size_t kTilesBoxed = 4096;

using settings::LogSay;
using settings::LogPhrase;

std::string Number(uint64_t value) { return std::to_string(value); }

std::string DateText(Date date) {
  char text[16];
  std::snprintf(text, sizeof text, "%04u-%02u-%02u", date / 10000, (date / 100) % 100, date % 100);
  return text;
}

std::string IstatText(uint32_t istat) {
  char text[16];
  std::snprintf(text, sizeof text, "%06u", istat);
  return text;
}

std::string Upper(std::string_view text) {
  std::string upper(text);
  for (char& c : upper) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return upper;
}

bool Inside(const geo::LocatorCell& cell, const GeoPoint& point) {
  const double lat = point.latitude * 3600, lon = point.longitude * 3600;
  return lat >= cell.southSeconds && lat < cell.southSeconds + cell.heightSeconds && lon >= cell.westSeconds &&
         lon < cell.westSeconds + cell.widthSeconds;
}

std::optional<uint32_t> ComuneAt(areas::AreaReader& reader, const GeoPoint& point) {
  areas::Place place;
  std::string fault;
  if (!areas::LocatePoint(reader, point.latitude, point.longitude, place, fault)) return std::nullopt;
  if (place.kind == areas::PlaceKind::Comune) return place.comune;
  if (place.kind == areas::PlaceKind::Sea && place.hasNearest && place.nearestKm <= kShoreKm) return place.nearestComune;
  return std::nullopt;
}

bool SegmentMeetsBox(areas::GridPoint a, areas::GridPoint b, double x0, double y0, double x1, double y1) {
  if (std::max(a.x, b.x) < x0 || std::min(a.x, b.x) > x1 || std::max(a.y, b.y) < y0 || std::min(a.y, b.y) > y1) {
    return false;
  }
  auto inside = [&](areas::GridPoint p) { return p.x >= x0 && p.x <= x1 && p.y >= y0 && p.y <= y1; };
  if (inside(a) || inside(b)) return true;
  // The segment's line separates the box's corners unless it misses the box.
  auto side = [&](double x, double y) {
    return (static_cast<double>(b.x) - a.x) * (y - a.y) - (static_cast<double>(b.y) - a.y) * (x - a.x);
  };
  const double s1 = side(x0, y0), s2 = side(x1, y0), s3 = side(x0, y1), s4 = side(x1, y1);
  return !((s1 > 0 && s2 > 0 && s3 > 0 && s4 > 0) || (s1 < 0 && s2 < 0 && s3 < 0 && s4 < 0));
}

// The comuni a cell may hold, from the lines of the tiles under it: the
// region of its centre and those on either side of every border that
// meets the cell. Those with land in the cell are among them, and a cell
// no border meets lies wholly in the region of its centre; their shares
// are left to the cover, which is needed only when the comuni lie in
// several provinces.
// The box of each piece of a tile, made once a tile.
const std::vector<PieceBox>& BoxesOf(PieceBoxes& held, size_t tile, const areas::TileContent& content) {
  auto found = held.find(tile);
  if (found != held.end()) return found->second;
  if (held.size() >= kTilesBoxed) held.clear();
  std::vector<PieceBox> boxes;
  boxes.reserve(content.pieces.size());
  for (const areas::Piece& piece : content.pieces) {
    PieceBox box{INT32_MAX, INT32_MAX, INT32_MIN, INT32_MIN};
    for (uint32_t k = 0; k < piece.count; ++k) {
      const areas::GridPoint p = content.points[piece.first + k];
      box.west = std::min(box.west, p.x);
      box.south = std::min(box.south, p.y);
      box.east = std::max(box.east, p.x);
      box.north = std::max(box.north, p.y);
    }
    boxes.push_back(box);
  }
  return held.emplace(tile, std::move(boxes)).first->second;
}

std::optional<Located> LocateByBorders(areas::AreaReader& reader, PieceBoxes& held, const areas::DegreeBox& box) {
  const areas::Level& level = reader.index.levels[0];
  const double x0 = box.west * 1e5, x1 = box.east * 1e5, y0 = box.south * 1e5, y1 = box.north * 1e5;
  const double firstColumn = std::floor((x0 - level.originX) / level.tileSide);
  const double firstRow = std::floor((y0 - level.originY) / level.tileSide);
  const double lastColumn = std::floor((x1 - level.originX) / level.tileSide);
  const double lastRow = std::floor((y1 - level.originY) / level.tileSide);
  if (firstColumn < 0 || firstRow < 0 || lastColumn >= level.columns || lastRow >= level.rows) return std::nullopt;
  if ((lastColumn - firstColumn + 1) * (lastRow - firstRow + 1) > 4) return std::nullopt;  // a wide cell: the cover
  const uint32_t comuni = static_cast<uint32_t>(reader.index.comuni.size());
  std::vector<uint32_t> regions;
  auto note = [&](uint32_t region) {
    if (region != 0 && region <= comuni && std::find(regions.begin(), regions.end(), region) == regions.end()) {
      regions.push_back(region);
    }
  };
  std::string fault;
  for (double row = firstRow; row <= lastRow; ++row) {
    for (double column = firstColumn; column <= lastColumn; ++column) {
      const auto tile = static_cast<size_t>(row * level.columns + column);
      const areas::TileContent* content = areas::ReadTile(reader, 0, tile, fault);
      if (content == nullptr) return std::nullopt;
      const std::vector<PieceBox>& boxes = BoxesOf(held, tile, *content);
      for (size_t i = 0; i < content->pieces.size(); ++i) {
        const areas::Piece& piece = content->pieces[i];
        if (boxes[i].east < x0 || boxes[i].west > x1 || boxes[i].north < y0 || boxes[i].south > y1) continue;
        for (uint32_t k = 1; k < piece.count; ++k) {
          if (SegmentMeetsBox(content->points[piece.first + k - 1], content->points[piece.first + k], x0, y0, x1, y1)) {
            note(piece.left);
            note(piece.right);
            break;
          }
        }
      }
    }
  }
  areas::Place place;
  const double latitude = (box.south + box.north) / 2, longitude = (box.west + box.east) / 2;
  if (!areas::geometry::LocateFine(reader, areas::geometry::DegreesToFine(latitude, longitude), place, fault)) {
    return std::nullopt;
  }
  if (place.kind == areas::PlaceKind::Comune) note(place.comune + 1);
  Located located;
  for (uint32_t region : regions) located.comuni.push_back(Candidate{region - 1, 0});
  located.inItaly = !located.comuni.empty();
  located.sharesKnown = located.comuni.size() <= 1;
  if (located.comuni.size() == 1) located.comuni.front().areaKm2 = 1;
  return located;
}

Located LocateByCover(areas::AreaReader& reader, const geo::LocatorCell& cell) {
  Located located;
  located.sharesKnown = true;
  const areas::DegreeBox box{cell.southSeconds / 3600, cell.westSeconds / 3600,
                             (cell.southSeconds + cell.heightSeconds) / 3600,
                             (cell.westSeconds + cell.widthSeconds) / 3600};
  areas::Cover cover;
  std::string fault;
  if (!areas::CoverOfCell(reader, box, cover, fault)) return located;
  for (const areas::Share& share : cover.comuni) {
    if (share.areaKm2 > 0) located.comuni.push_back(Candidate{share.item, share.areaKm2});
  }
  located.inItaly = !located.comuni.empty();
  return located;
}

Located LocateCell(areas::AreaReader& reader, PieceBoxes& held, const geo::LocatorCell& cell) {
  const areas::DegreeBox box{cell.southSeconds / 3600, cell.westSeconds / 3600,
                             (cell.southSeconds + cell.heightSeconds) / 3600,
                             (cell.westSeconds + cell.widthSeconds) / 3600};
  if (const std::optional<Located> bordered = LocateByBorders(reader, held, box)) return *bordered;
  return LocateByCover(reader, cell);
}

using Group = ProvinceGroup;

std::string GroupText(const Group& group) {
  if (group.known) return group.code;
  if (group.nearestDate == 0) return group.code + " " + LogPhrase(LogSay::WithoutDate);
  return group.code + " " + LogPhrase(LogSay::AsOf, DateText(group.nearestDate));
}

std::vector<Group> GroupsOf(const areas::AreaIndex& index, const Located& located, Date date) {
  std::vector<Group> groups;
  for (const Candidate& candidate : located.comuni) {
    const areas::Comune& comune = index.comuni[candidate.comune];
    const ProvinceOnDate on = ProvinceOn(comune.istat, index.provinces[comune.province].code, date);
    Group group{on.known ? on.code : on.nearestCode, on.known, on.nearestDate, candidate.areaKm2};
    auto same = std::find_if(groups.begin(), groups.end(), [&](const Group& g) {
      return g.code == group.code && g.known == group.known && g.nearestDate == group.nearestDate;
    });
    if (same == groups.end()) groups.push_back(group);
    else same->areaKm2 += group.areaKm2;
  }
  return groups;
}

// The groups of a cell's comuni, held by the cell and the date's epoch;
// those of a point or of the QTH's choice, one comune, made afresh.
std::vector<Group> HeldGroupsOf(FillState& state, const Position& position, const Located& located, Date date) {
  const areas::AreaIndex& index = state.areas->index;
  if (position.kind != PositionKind::Cell || located.fromQth || located.comuni.size() < 8) {
    return GroupsOf(index, located, date);
  }
  std::string key = position.cell.text + (located.sharesKnown ? "=" : "~") + std::to_string(EpochOf(date));
  auto held = state.groups.find(key);
  if (held == state.groups.end()) {
    if (state.groups.size() >= kCellsHeld) state.groups.clear();
    held = state.groups.emplace(std::move(key), GroupsOf(index, located, date)).first;
  }
  return held->second;
}

// The comuni of a station's cell with their shares; the QTH's choice kept.
Located CoverOfStation(FillState& state, const Position& position, const Located& before) {
  Located& held = state.cells[position.cell.text];
  if (!held.sharesKnown) held = LocateByCover(*state.areas, position.cell);
  if (!before.fromQth) return held;
  return before;  // one comune, its share whole
}

}  // namespace

std::string SharesText(const std::vector<std::pair<std::string, double>>& areas) {
  double total = 0;
  for (const auto& [code, area] : areas) total += area;
  struct Part {
    std::string code;
    int tenths;
    double rest;
  };
  std::vector<Part> parts;
  int given = 0;
  for (const auto& [code, area] : areas) {
    const double exact = total > 0 ? area / total * 1000 : 0;
    parts.push_back({code, static_cast<int>(std::floor(exact)), exact - std::floor(exact)});
    given += parts.back().tenths;
  }
  std::vector<size_t> order(parts.size());
  for (size_t i = 0; i < order.size(); ++i) order[i] = i;
  std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) { return parts[a].rest > parts[b].rest; });
  for (size_t i = 0; given < 1000 && i < order.size(); ++i, ++given) ++parts[order[i]].tenths;
  std::stable_sort(parts.begin(), parts.end(), [](const Part& a, const Part& b) { return a.tenths > b.tenths; });
  std::string text;
  for (const Part& part : parts) {
    char share[32];
    std::snprintf(share, sizeof share, "%d.%d", part.tenths / 10, part.tenths % 10);
    text += (text.empty() ? "" : ",") + part.code + " " + share;
  }
  return text;
}

Located LocateStation(FillState& state, const Position& position, std::string_view qth) {
  Located located;
  if (state.areas == nullptr || position.kind == PositionKind::None) return located;
  if (position.kind == PositionKind::Point) {
    if (const std::optional<uint32_t> comune = ComuneAt(*state.areas, position.point)) {
      located.inItaly = true;
      located.comuni.push_back(Candidate{*comune, 1});
    }
    return located;
  }
  auto held = state.cells.find(position.cell.text);
  if (held == state.cells.end()) {
    if (state.cells.size() >= kCellsHeld) state.cells.clear();
    held = state.cells.emplace(position.cell.text, LocateCell(*state.areas, state.pieceBoxes, position.cell)).first;
  }
  located = held->second;
  // No name of the data is longer than 35 characters; a QTH far longer names none.
  if (located.comuni.size() < 2 || qth.empty() || qth.size() > kLongestQth || !state.placesNamed) return located;
  // The QTH decides when the places it names inside the cell lie in one of its comuni.
  std::optional<uint32_t> named;
  for (const GeoPoint& point : state.placesNamed(qth)) {
    if (!Inside(position.cell, point)) continue;
    const std::optional<uint32_t> comune = ComuneAt(*state.areas, point);
    if (!comune || (named && *named != *comune)) return located;
    named = comune;
  }
  if (!named) return located;
  for (const Candidate& candidate : located.comuni) {
    if (candidate.comune == *named) {
      located.comuni = {candidate};
      located.fromQth = true;
      break;
    }
  }
  return located;
}

Filled FillRecord(FillState& state, const adif::Unit& record) {
  Filled filled;
  Counts& counts = state.counts;
  ++counts.records;
  const std::vector<adif::Field>& fields = record.fields;
  auto present = [&](std::string_view name) {
    if (adif::FindField(fields, name) != nullptr) return true;
    for (const auto& [added, data] : filled.added) {
      if (added == name) return true;
    }
    return false;
  };
  auto add = [&](const char* name, std::string data) {
    if (!present(name)) filled.added.emplace_back(name, std::move(data));
  };
  auto note = [&](LogSay what, const std::string& first, const std::string& second) {
    filled.notes.push_back(LogPhrase(LogSay::RecordNote, Number(record.number), LogPhrase(what, first, second)));
  };

  const long dxcc = NumberField(fields, "DXCC");
  const Position worked = PositionOf(fields, Station::Worked);
  filled.worked = worked;
  const std::string stateText = Upper(TrimmedField(fields, "STATE"));
  const bool italian = dxcc == kItaly || dxcc == kSardinia;
  if (italian && !stateText.empty()) {
    const Subdivision* given = FindSubdivision(stateText);
    if (given != nullptr && given->dxcc == dxcc) filled.province = std::string(CountedCode(stateText));
  }
  if (dxcc < 0) {
    ++counts.noDxcc;
  } else if (!italian) {
    ++counts.notItalian;
  } else if (worked.kind == PositionKind::None) {
    ++counts.noPosition;
  } else {
    Located located = LocateStation(state, worked, TrimmedField(fields, "QTH"));
    if (!located.inItaly) {
      ++counts.outside;
      note(LogSay::NotInItaly, Number(static_cast<uint64_t>(dxcc)), "");
    } else {
      const areas::AreaIndex& index = state.areas->index;
      const Date date = RecordDate(fields);
      std::vector<Group> groups = HeldGroupsOf(state, worked, located, date);
      if (groups.size() > 1 && !located.sharesKnown) {
        located = CoverOfStation(state, worked, located);
        groups = HeldGroupsOf(state, worked, located, date);
      }
      const bool stateGiven = !stateText.empty();
      if (groups.size() == 1 && groups.front().known) {
        const std::string& code = groups.front().code;
        const Subdivision* subdivision = FindSubdivision(code);
        if (subdivision == nullptr || subdivision->dxcc != dxcc) {
          ++counts.mismatch;
          note(LogSay::DxccAtOdds, Number(static_cast<uint64_t>(dxcc)), code);
        } else if (stateGiven) {
          ++counts.statePresent;
          if (CountedCode(stateText) != code) {
            ++counts.mismatch;
            note(LogSay::StateAtOdds, stateText, code);
          }
        } else if (subdivision->importOnly) {
          ++counts.unknownDate;
          add("APP_BRUVEX_STATES", code + " " + LogPhrase(LogSay::ImportOnly));
        } else {
          ++counts.stateFilled;
          add("STATE", code);
          filled.province = code;
        }
      } else if (groups.size() == 1) {
        ++counts.unknownDate;
        if (stateGiven) ++counts.statePresent;
        add("APP_BRUVEX_STATES", GroupText(groups.front()));
      } else {
        ++counts.ambiguous;
        std::vector<std::pair<std::string, double>> shares;
        bool stateAmong = false;
        for (const Group& group : groups) {
          shares.emplace_back(GroupText(group), group.areaKm2);
          stateAmong = stateAmong || CountedCode(stateText) == group.code;
        }
        if (stateGiven) {
          ++counts.statePresent;
          if (!stateAmong) {
            ++counts.mismatch;
            note(LogSay::StateAtOdds, stateText, SharesText(shares));
          }
        }
        add("APP_BRUVEX_STATES", SharesText(shares));
      }
      if (located.comuni.size() == 1) {
        const areas::Comune& comune = index.comuni[located.comuni.front().comune];
        add("APP_BRUVEX_COMUNE", IstatText(comune.istat) + " " + comune.name);
        filled.comune = comune.istat;
        filled.comuneName = comune.name;
        filled.hasComune = true;
      }
      add("APP_BRUVEX_SOURCE", located.fromQth ? "qth" : "position");
    }
  }

  if (!present("DISTANCE") && worked.kind != PositionKind::None) {
    const Position mine = PositionOf(fields, Station::Mine);
    std::optional<GeoPoint> home;
    if (mine.kind != PositionKind::None) home = mine.point;
    else if (state.home) home = state.home;
    if (home) {
      const geo::Course course =
          geo::GreatCircle(home->latitude, home->longitude, worked.point.latitude, worked.point.longitude);
      char text[32];
      std::snprintf(text, sizeof text, "%.1f", course.km);
      add("DISTANCE", text);
      ++counts.distanceFilled;
    }
  }
  return filled;
}

}  // namespace logbook
