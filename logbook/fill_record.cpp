#include "logbook/fill_record.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>

#include "geo/great_circle.h"
#include "settings/logbook_texts.h"

namespace logbook {
namespace {

// A point at sea this near a comune's border is taken to lie in it: the
// limits of the comuni are generalised, and a seat may lie 0.6 km off them.
constexpr double kShoreKm = 1.0;
constexpr size_t kCellsHeld = 4096;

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

Located LocateCell(areas::AreaReader& reader, const geo::LocatorCell& cell) {
  Located located;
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

// One province among a cell's, with the land of its comuni there.
struct Group {
  std::string code;
  bool known = true;
  Date nearestDate = 0;
  double areaKm2 = 0;
};

std::string GroupText(const Group& group) {
  if (group.known) return group.code;
  if (group.nearestDate == 0) return group.code + " " + LogPhrase(LogSay::WithoutDate);
  return group.code + " " + LogPhrase(LogSay::AsOf, DateText(group.nearestDate));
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
    held = state.cells.emplace(position.cell.text, LocateCell(*state.areas, position.cell)).first;
  }
  located = held->second;
  if (located.comuni.size() < 2 || qth.empty() || !state.placesNamed) return located;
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
    const Located located = LocateStation(state, worked, TrimmedField(fields, "QTH"));
    if (!located.inItaly) {
      ++counts.outside;
      note(LogSay::NotInItaly, Number(static_cast<uint64_t>(dxcc)), "");
    } else {
      const areas::AreaIndex& index = state.areas->index;
      const Date date = RecordDate(fields);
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
