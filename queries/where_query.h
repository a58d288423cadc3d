// --where: the comune a point or a locator's centre lies in, by the area
// file, with its province and region of today and the nearest seat of a
// comune.
#pragma once

#include <string_view>

#include "queries/answers.h"
#include "queries/search_result.h"

namespace queries {

SearchResult WhereLocator(std::string_view locatorText, WhereAnswer& answer);
SearchResult WherePoint(double latitudeSeconds, double longitudeSeconds, WhereAnswer& answer);

}  // namespace queries
