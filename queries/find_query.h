// --find: the menu's exact lookup first, then ever more forgiving readings
// of what was typed.
#pragma once

#include <cstdint>
#include <string_view>

#include "queries/answers.h"
#include "queries/search_result.h"

namespace queries {

// A typed name longer than this, once folded, is no name and no name with
// its province: only F1's bisection looks for it.
constexpr size_t kLongestTypedName = 200;

const char* MatchName(Match match);

// What a search cost, counted in the lookups it made (a bisection, a key
// looked up, a name whose words were compared): the work a name may cost
// is bounded by its length, whatever it holds.
struct FindSteps {
  uint64_t lookups = 0;
};

SearchResult FindByName(std::string_view utf8Name, FindAnswer& answer, FindSteps* steps = nullptr);

}  // namespace queries
