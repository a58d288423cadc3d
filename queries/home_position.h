// --from: the place the distances and bearings of the answers are counted
// from, a locator (the centre of its cell) or a latitude and a longitude.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "settings/query_texts.h"

namespace queries {

struct HomePosition {
  double latitudeSeconds = 0;
  double longitudeSeconds = 0;
};

// The place of --from's words; nothing, with what to say, when they are
// not one.
std::optional<HomePosition> ReadHome(const std::vector<std::string>& words, settings::Saying& fault);

}  // namespace queries
