// --square: the area file's cover of the cell, its shares rounded by
// largest remainder so that the provinces, and the comuni, total 100.0
// with the sea and abroad.
#include "queries/square_query.h"

#include <optional>
#include <string>

#include "geo/locator.h"
#include "geography/areas/areas.h"
#include "queries/area_place.h"
#include "queries/query_words.h"
#include "settings/query_texts.h"
#include "settings/settings.h"

namespace queries {
namespace {

SearchResult Result(Outcome outcome, std::string message = {}) { return SearchResult{outcome, std::move(message)}; }

// Whether the area file's grid holds the whole cell: beyond it lies no comune.
bool InsideTheGrid(const areas::AreaIndex& index, const areas::DegreeBox& box) {
  const areas::Level& level = index.levels.front();
  const double perDegree = 100000.0;
  return box.west * perDegree >= level.originX && box.south * perDegree >= level.originY &&
         box.east * perDegree <= level.originX + double(level.tileSide) * level.columns &&
         box.north * perDegree <= level.originY + double(level.tileSide) * level.rows;
}

ShareAnswer ShareOf(ShareAnswer::Part part, const areas::Share& share, ComuneAnswer comune) {
  ShareAnswer answer;
  answer.part = part;
  answer.comune = std::move(comune);
  answer.areaKm2 = share.areaKm2;
  answer.tenths = share.tenths;
  return answer;
}

// The province of a comune answer alone.
ComuneAnswer ProvinceOfIndex(const areas::AreaIndex& index, uint32_t province) {
  ComuneAnswer answer;
  if (province >= index.provinces.size()) return answer;
  const areas::Province& p = index.provinces[province];
  answer.provinceCode = p.code;
  answer.provinceName = p.name;
  if (p.region < index.regions.size()) answer.region = index.regions[p.region];
  return answer;
}

}  // namespace

std::string PercentText(int tenths, char mark) { return std::to_string(tenths / 10) + mark + std::to_string(tenths % 10); }

SearchResult SquareOfLocator(std::string_view locatorText, SquareAnswer& answer) {
  const std::optional<geo::LocatorCell> cell = geo::ReadLocator(locatorText);
  if (!cell) return Result(Outcome::Malformed, settings::Phrase(settings::Say::NotALocator, std::string(locatorText)));
  answer.locator = cell->text;
  answer.southSeconds = cell->southSeconds;
  answer.westSeconds = cell->westSeconds;
  answer.heightSeconds = cell->heightSeconds;
  answer.widthSeconds = cell->widthSeconds;
  const std::string unavailable = AreasUnavailable();
  if (!unavailable.empty()) return Result(Outcome::Malformed, unavailable);
  areas::AreaReader& reader = *areas::Areas();
  const areas::DegreeBox box = areas::BoxOfCell(*cell);
  if (!InsideTheGrid(reader.index, box))
    return Result(Outcome::NotFound, settings::Phrase(settings::Say::BeyondAreas, cell->text, AreaReachText()));
  areas::Cover cover;
  std::string fault;
  if (!areas::CoverOfCell(reader, box, cover, fault)) {
    areas::MarkAreasDamaged(fault);
    return Result(Outcome::Malformed, AreasUnavailable());
  }
  answer.cellKm2 = cover.cellKm2;
  for (const areas::Share& share : cover.provinces)
    answer.provinces.push_back(ShareOf(ShareAnswer::Part::Province, share, ProvinceOfIndex(reader.index, share.item)));
  for (const areas::Share& share : cover.comuni)
    answer.comuni.push_back(ShareOf(ShareAnswer::Part::Comune, share, ComuneOfIndex(reader.index, share.item)));
  answer.sea = ShareOf(ShareAnswer::Part::Sea, cover.sea, {});
  answer.abroad = ShareOf(ShareAnswer::Part::Abroad, cover.abroad, {});
  if (answer.comuni.empty()) {
    const std::string shares = settings::LabelText(settings::Label::Sea) + " " + PercentText(answer.sea.tenths, settings::DecimalMark()) +
                               "%, " + settings::LabelText(settings::Label::Abroad) + " " +
                               PercentText(answer.abroad.tenths, settings::DecimalMark()) + "%";
    return Result(Outcome::NotFound, settings::Phrase(settings::Say::CoversNoComune, cell->text, shares));
  }
  return Result(Outcome::Found);
}

}  // namespace queries
