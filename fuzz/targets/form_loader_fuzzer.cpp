// The form loader on any image: the header, up to 255 field records with
// any geometry, the unscrambling, drawing, field access and the input loop.
// Input: 0 start key, 1 choices, 2 key count n (mod 17), then n keys as
// (character, scan code) pairs, then the image (zero-filled to full size).
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <deque>
#include <string>
#include <vector>

#include "forms/form_image.h"
#include "forms/forms.h"
#include "fuzz/support/fuzz_support.h"
#include "menu/menu.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 3) return 0;
  const uint8_t startKey = data[0];
  const uint8_t choices = data[1];
  const size_t keyCount = data[2] % 17;
  data += 3;
  size -= 3;
  std::deque<pc::KeyStroke> keys;
  for (size_t k = 0; k < keyCount && size >= 2; ++k, data += 2, size -= 2) keys.push_back({data[0], data[1]});

  std::vector<uint8_t> image(forms::FormImageSize(255), 0);
  std::memcpy(image.data(), data, std::min(size, image.size()));

  fuzzsupport::StartMenu();
  // The name the image claims (as stored) or the one the program asks for.
  std::string name = "bruvex2";
  if (choices & 1) name.assign(reinterpret_cast<const char*>(image.data() + 1), image[0] % 9);
  forms::LoadForm(name, image.data());
  if (choices & 2) forms::ToggleFormScramble(startKey);
  forms::DrawForm();
  for (unsigned f = 0; f < 256; ++f) {
    const auto field = static_cast<forms::FieldNumber>(f);
    forms::WriteField(field, forms::ReadField(field) + "X");
    forms::GetFieldKind(field);
    forms::NextInputField(field);
    forms::PrevInputField(field);
    if (choices & 4) forms::SetFieldColour(field, startKey);
  }
  forms::ClearInputFields();
  forms::SetFormBackground(choices >> 4);
  fuzzsupport::FrontEnd().Script(keys, fuzzsupport::kEsc, 2);
  try {
    forms::RunForm(menu::MenuTable());
  } catch (const fuzzsupport::OutOfInput&) {
  } catch (const fuzzsupport::ProgramEnded&) {
  }
  return 0;
}
