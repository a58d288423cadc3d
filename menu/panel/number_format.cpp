#include <string>

#include "settings/settings.h"
#include "menu/panel/panel.h"

namespace panel {

std::string FormatThousands(uint32_t value) {
  const char separator = settings::Current().CountryCode == 1 ? ',' : '.';
  std::string text = std::to_string(value);
  if (text.size() > 3) text.insert(text.size() - 3, 1, separator);
  // One more separator, for the millions; values of a hundred million and
  // more come out longer than ten characters and are not grouped further.
  if (text.size() > 7) text.insert(text.size() - 7, 1, separator);
  if (text.size() < 10) text.insert(0, 10 - text.size(), ' ');
  return text;
}

std::string TwoDigits(unsigned value) {
  std::string text = std::to_string(value);
  if (text.size() == 1) text.insert(0, 1, '0');
  return text;
}

}  // namespace panel
