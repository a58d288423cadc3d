// --find: the menu's exact lookup first, then ever more forgiving readings
// of what was typed.
#pragma once

#include <string_view>

#include "queries/answers.h"
#include "queries/search_result.h"

namespace queries {

const char* MatchName(Match match);
SearchResult FindByName(std::string_view utf8Name, FindAnswer& answer);

}  // namespace queries
