#include "settings/settings.h"

namespace settings {

Settings& Current() {
  static Settings settings;
  return settings;
}

Language CurrentLanguage() {
  switch (Current().CountryCode) {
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

char ThousandsSeparator() { return Current().CountryCode == 1 ? ',' : '.'; }

const char* InLanguage(const Words& words) {
  switch (CurrentLanguage()) {
    case Language::Italian:
      return words.italian;
    case Language::French:
      return words.french;
    case Language::English:
      break;
  }
  return words.english;
}

char DecimalMark() { return CurrentLanguage() == Language::English ? '.' : ','; }

}  // namespace settings
