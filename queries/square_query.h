// --square: every comune and province a locator's cell covers, with the
// sea and the land abroad, each as its share of the whole cell.
#pragma once

#include <string_view>

#include "queries/answers.h"
#include "queries/search_result.h"

namespace queries {

SearchResult SquareOfLocator(std::string_view locatorText, SquareAnswer& answer);

// A share in percent with one decimal: "12.3".
std::string PercentText(int tenths);

}  // namespace queries
