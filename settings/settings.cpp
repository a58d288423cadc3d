#include "settings/settings.h"

namespace settings {

uint16_t CountryCode = 0;
std::string AdapterName = "auto";
uint8_t TextColour = 7;
uint8_t BackgroundColour = 1;
bool MouseEnabled = true;
uint8_t EntrySet = 0;
bool GeographyLayer = false;

Language CurrentLanguage() {
  switch (CountryCode) {
    case 39:
      return Language::Italian;
    case 32:
    case 33:
    case 41:
    case 352:
      return Language::French;
    default:
      return Language::English;
  }
}

}  // namespace settings
