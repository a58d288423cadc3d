#include "logbook/log_session.h"

#include <algorithm>

#include "queries/answers.h"
#include "queries/find_query.h"
#include "queries/home_position.h"
#include "queries/session.h"
#include "settings/logbook_texts.h"

namespace logbook {
namespace {

// More than the tiles that hold Italy's land (the file has 112 x 104).
constexpr size_t kTilesHeld = 4096;

enum class Names : uint8_t { Unopened, Open, Missing };
Names namesState = Names::Unopened;
std::string namesFault;

std::vector<GeoPoint> PlacesNamed(std::string_view qth) {
  if (namesState == Names::Unopened) {
    namesFault = queries::OpenDataFiles();
    namesState = namesFault.empty() ? Names::Open : Names::Missing;
    if (namesState == Names::Open) queries::HoldNamesInMemory();
  }
  std::vector<GeoPoint> points;
  if (namesState != Names::Open) return points;
  queries::FindAnswer answer;
  const queries::SearchResult result = queries::FindByName(qth, answer);
  if (result.outcome != queries::Outcome::Found && result.outcome != queries::Outcome::Several) return points;
  for (const queries::EntryAnswer& entry : answer.entries) {
    points.push_back(GeoPoint{entry.latitude / 3600.0, entry.longitude / 3600.0});
  }
  return points;
}

settings::LogSay FaultSay(adif::Fault fault) {
  switch (fault) {
    case adif::Fault::BadLength:
      return settings::LogSay::FaultBadLength;
    case adif::Fault::PastTheEnd:
      return settings::LogSay::FaultPastTheEnd;
    case adif::Fault::TooLong:
      return settings::LogSay::FaultTooLong;
    case adif::Fault::Unterminated:
    case adif::Fault::None:
      break;
  }
  return settings::LogSay::FaultUnterminated;
}

}  // namespace

FillState StartFilling(const queries::QueryWords& words, std::string& fault) {
  FillState state;
  if (areas::OpenAreas() != areas::Availability::Ready) {
    fault = settings::LogPhrase(settings::LogSay::NeedsAreaFile, areas::AreaFault());
    return state;
  }
  state.areas = areas::Areas();
  // A log runs over the whole country: its tiles are held once decoded.
  state.areas->cacheCapacity = std::max(state.areas->cacheCapacity, kTilesHeld);
  if (!words.from.empty()) {
    settings::Saying saying;
    if (const std::optional<queries::HomePosition> home = queries::ReadHome(words.from, saying)) {
      state.home = GeoPoint{home->latitudeSeconds / 3600.0, home->longitudeSeconds / 3600.0};
    }
  }
  state.placesNamed = PlacesNamed;
  return state;
}

void EndFilling() {
  if (namesState == Names::Open) queries::CloseDataFiles();
  namesState = Names::Unopened;
}

std::string QthFault() { return namesFault; }

std::string MalformedNote(const adif::Unit& unit) {
  return settings::LogPhrase(settings::LogSay::Malformed, std::to_string(unit.number), std::to_string(unit.faultOffset),
                             settings::LogPhrase(FaultSay(unit.fault)));
}

}  // namespace logbook
