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

std::string FillPattern(const char* pattern, const std::string& first, const std::string& second,
                        const std::string& third) {
  std::string text;
  for (const char* c = pattern; *c != '\0'; ++c) {
    if (c[0] == '%' && (c[1] == '1' || c[1] == '2' || c[1] == '3')) {
      text += c[1] == '1' ? first : c[1] == '2' ? second : third;
      ++c;
    } else {
      text += *c;
    }
  }
  return text;
}

char DecimalMark() { return CurrentLanguage() == Language::English ? '.' : ','; }

}  // namespace settings
