// What a search of a query came to.
#pragma once

#include <string>

namespace queries {

enum class Outcome { Found, NotFound, Malformed, Several };

struct SearchResult {
  Outcome outcome = Outcome::NotFound;
  std::string message;  // UTF-8, for standard error; may be set with Found (a warning)
};

}  // namespace queries
