// The country code comes from the territory of the locale that chooses the
// language of messages: LC_ALL, then LC_MESSAGES, then LANG. A locale
// without a territory (C, POSIX, unset) reports 1, as an unconfigured DOS
// does; a bare language takes the code of its main country.
#include <cstring>
#include <string>

#include "platform/dos/dos.h"

namespace dos {
namespace {

struct TerritoryCode {
  const char territory[3];
  uint16_t code;
};

// International dialling codes of the territories.
constexpr TerritoryCode kTerritories[] = {
    {"IT", 39}, {"SM", 378}, {"VA", 379}, {"FR", 33}, {"BE", 32}, {"CH", 41}, {"LU", 352}, {"MC", 377},
    {"US", 1},  {"CA", 1},   {"GB", 44},  {"IE", 353}, {"AU", 61}, {"NZ", 64}, {"ZA", 27}, {"IN", 91},
    {"DE", 49}, {"AT", 43},  {"LI", 423}, {"NL", 31}, {"DK", 45}, {"SE", 46}, {"NO", 47}, {"FI", 358},
    {"IS", 354}, {"ES", 34}, {"PT", 351}, {"GR", 30}, {"MT", 356}, {"CY", 357}, {"AD", 376}, {"PL", 48},
    {"CZ", 420}, {"SK", 421}, {"HU", 36}, {"SI", 386}, {"HR", 385}, {"BA", 387}, {"RS", 381}, {"ME", 382},
    {"MK", 389}, {"AL", 355}, {"RO", 40}, {"BG", 359}, {"MD", 373}, {"UA", 380}, {"BY", 375}, {"RU", 7},
    {"KZ", 7},  {"EE", 372}, {"LV", 371}, {"LT", 370}, {"TR", 90}, {"IL", 972}, {"EG", 20}, {"MA", 212},
    {"DZ", 213}, {"TN", 216}, {"SN", 221}, {"CI", 225}, {"CM", 237}, {"CD", 243}, {"MG", 261}, {"NG", 234},
    {"KE", 254}, {"ET", 251}, {"SA", 966}, {"AE", 971}, {"IR", 98}, {"PK", 92}, {"BD", 880}, {"LK", 94},
    {"CN", 86}, {"HK", 852}, {"TW", 886}, {"JP", 81}, {"KR", 82}, {"TH", 66}, {"VN", 84}, {"MY", 60},
    {"SG", 65}, {"ID", 62}, {"PH", 63}, {"MX", 52}, {"BR", 55}, {"AR", 54}, {"CL", 56}, {"CO", 57},
    {"PE", 51}, {"VE", 58}, {"UY", 598}, {"PY", 595}, {"BO", 591}, {"EC", 593}, {"CU", 53}, {"HT", 509},
};

struct LanguageCode {
  const char language[4];
  uint16_t code;
};

constexpr LanguageCode kLanguages[] = {
    {"it", 39}, {"fr", 33}, {"en", 1}, {"de", 49}, {"es", 34}, {"pt", 351}, {"nl", 31}, {"el", 30},
};

std::string LocaleName() {
  for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    std::optional<std::string> value = Environment(variable);
    if (value && !value->empty()) return *value;
  }
  return "";
}

}  // namespace

uint16_t CountryCodeOfLocale(const std::string& locale) {
  // language[_TERRITORY][.codeset][@modifier]
  std::string name = locale.substr(0, locale.find_first_of(".@"));
  size_t underscore = name.find('_');
  std::string language = name.substr(0, underscore);
  if (underscore != std::string::npos) {
    std::string territory = name.substr(underscore + 1);
    for (const TerritoryCode& t : kTerritories) {
      if (territory == t.territory) return t.code;
    }
  }
  for (const LanguageCode& l : kLanguages) {
    if (language == l.language) return l.code;
  }
  return 1;
}

uint16_t CountryCode() { return CountryCodeOfLocale(LocaleName()); }

}  // namespace dos
