// --square: every comune and province a locator's cell covers, with the
// sea and the land abroad, each as its share of the whole cell.
#pragma once

#include <string>
#include <string_view>

#include "queries/answers.h"
#include "queries/search_result.h"

namespace queries {

SearchResult SquareOfLocator(std::string_view locatorText, SquareAnswer& answer);

// A share in percent with one decimal: "12.3" (or "12,3" with a comma
// for the mark).
std::string PercentText(int tenths, char mark = '.');

}  // namespace queries
