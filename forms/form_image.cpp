#include "forms/form_image.h"

#include "forms/form_keys.h"

namespace forms {
namespace {

// Linear congruential generator of the classic DOS compilers; the filler
// only has to look random, not be.
struct FillerRandom {
  uint32_t state;
  uint8_t NextByte() {
    state = state * 134775813u + 1u;
    return static_cast<uint8_t>((static_cast<uint64_t>(state) * 256u) >> 32);
  }
};

}  // namespace

void ToggleScrambleOf(Form& form, uint8_t startKey, uint32_t seed) {
  FillerRandom random{seed};
  FormHeader& header = form.header;

  const bool wasScrambled = header.nameLength > nameBias;
  uint8_t n = header.nameLength;
  if (wasScrambled) n = static_cast<uint8_t>(n - nameBias);
  // A damaged length must not reach past the 8 name bytes.
  const uint8_t masked = n < 8 ? n : 8;
  for (uint8_t i = 0; i < masked; ++i) header.name[i] ^= nameMask;
  for (uint8_t i = masked; i < 8; ++i) header.name[i] = random.NextByte();
  header.nameLength = wasScrambled ? n : static_cast<uint8_t>(n + nameBias);

  const uint8_t count = header.fieldCount <= kMaxFormFields ? header.fieldCount : kMaxFormFields;
  for (uint8_t f = 0; f < count; ++f) {
    FormField& field = form.fields[f];
    const uint8_t length = field.length <= 80 ? field.length : 80;
    uint8_t key = startKey;
    for (uint8_t j = 0; j < length; ++j) {
      field.text[j] ^= key;
      key = key == 255 ? 1 : static_cast<uint8_t>(key + 1);
    }
    for (uint8_t j = length; j < 80; ++j) field.text[j] = random.NextByte();
    field.textLength = field.length;
  }
}


}  // namespace forms
