#include "text/numbers.h"

namespace text {

std::string FormatThousands(uint32_t value, char separator) {
  std::string text = std::to_string(value);
  if (text.size() > 3) text.insert(text.size() - 3, 1, separator);
  if (text.size() > 7) text.insert(text.size() - 7, 1, separator);
  if (text.size() < 10) text.insert(0, 10 - text.size(), ' ');
  return text;
}

std::string TwoDigits(unsigned value) {
  std::string text = std::to_string(value);
  if (text.size() == 1) text.insert(0, 1, '0');
  return text;
}

}  // namespace text
