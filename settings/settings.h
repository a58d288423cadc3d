// Program-wide settings, alive for the whole run.
#pragma once

#include <cstdint>
#include <string>

namespace settings {

struct Settings {
  uint16_t CountryCode = 0;        // 0 until options or DOS set it
  std::string AdapterName = "auto";  // at most 12 characters
  uint8_t TextColour = 7;          // 0..15
  uint8_t BackgroundColour = 1;    // 0..7
  bool MouseEnabled = true;
  uint8_t EntrySet = 0;            // 0 or 1
  bool GeographyLayer = false;     // coasts and borders on the maps (the map's G, --geography)
  bool BoundariesLayer = false;    // the borders of the provinces and comuni (the map's B, --boundaries)
  bool DeclutterNames = false;     // names in order of importance, none over another (the map's N, --declutter)
  bool ShowLocalities = true;      // the names of kinds 6 to 8 on the maps (the map's H)
};

// The settings of this run: the command line's, or a harness's.
Settings& Current();

enum class Language : uint8_t { Italian, French, English };
Language CurrentLanguage();  // from CountryCode
// A text in the three languages, and the one of the current language.
struct Words {
  const char* italian;
  const char* french;
  const char* english;
};
const char* InLanguage(const Words& words);
// The pattern with %1, %2 and %3 standing for the texts given, in one pass:
// a %1, %2 or %3 inside those texts stays as it is.
std::string FillPattern(const char* pattern, const std::string& first, const std::string& second,
                        const std::string& third);
char ThousandsSeparator();   // ',' for CountryCode 1, '.' for every other
// The decimal mark of the queries' text answers: ',' in Italian and French,
// as their readers write it, '.' in English. JSON and CSV always take '.'.
char DecimalMark();

}  // namespace settings
