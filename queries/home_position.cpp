#include "queries/home_position.h"

#include "geo/angle_text.h"
#include "geo/locator.h"

namespace queries {
namespace {

constexpr int kMaxLatitude = 90;
constexpr int kMaxLongitude = 180;

}  // namespace

std::optional<HomePosition> ReadHome(const std::vector<std::string>& words, settings::Saying& fault) {
  if (words.size() == 1) {
    const std::optional<geo::LocatorCell> cell = geo::ReadLocator(words[0]);
    if (!cell) {
      fault = {settings::Say::NotALocator, words[0], {}};
      return std::nullopt;
    }
    return HomePosition{cell->CentreLatitude(), cell->CentreLongitude()};
  }
  if (words.size() != 2) {
    fault = {settings::Say::NeedsArgument, "--from", {}};
    return std::nullopt;
  }
  const std::optional<double> latitude = geo::ParseAngleSeconds(words[0], 'N', 'S', kMaxLatitude);
  const std::optional<double> longitude = geo::ParseAngleSeconds(words[1], 'E', 'W', kMaxLongitude);
  if (!latitude) fault = {settings::Say::NotALatitude, words[0], {}};
  else if (!longitude) fault = {settings::Say::NotALongitude, words[1], {}};
  if (!latitude || !longitude) return std::nullopt;
  return HomePosition{*latitude, *longitude};
}

}  // namespace queries
