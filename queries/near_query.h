// --near: the town nearest to a locator's centre or to a point, by
// great-circle distance or by the menu's own search (--menu-box).
#pragma once

#include <string_view>

#include "queries/answers.h"
#include "queries/search_result.h"

namespace queries {

SearchResult NearLocator(std::string_view locatorText, bool menuBox, NearAnswer& answer);
SearchResult NearPoint(double latitudeSeconds, double longitudeSeconds, bool menuBox, NearAnswer& answer);

}  // namespace queries
