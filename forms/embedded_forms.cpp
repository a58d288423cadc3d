#include "forms/embedded_forms.h"

#include "forms/embedded_form_images.h"
#include "forms/form_image.h"
#include "forms/form_keys.h"
#include "forms/forms.h"
#include "platform/checksum/crc32.h"
#include "settings/settings.h"
#include "text/strings.h"

namespace forms {

const uint8_t* EmbeddedFormImage(std::string_view name) {
  const std::string wanted = text::UpperCaseCopy(name);
  for (size_t i = 0; i < EmbeddedImageCount; ++i) {
    if (wanted == EmbeddedImages[i].name) return EmbeddedImages[i].bytes;
  }
  return nullptr;
}

uint8_t EmbeddedFormStartKey(std::string_view name) {
  const std::string wanted = text::UpperCaseCopy(name);
  for (const FormStartKey& key : FormStartKeys) {
    if (wanted == key.name) return key.startKey;
  }
  return 0;
}

bool EmbeddedFormsIntact() {
  uint32_t crc = 0;
  for (size_t i = 0; i < EmbeddedImageCount; ++i) crc = checksum::Crc32(crc, EmbeddedImages[i].bytes, EmbeddedImages[i].size);
  return crc == EmbeddedImagesChecksum;
}

const char* MenuFormOfLanguage() {
  switch (settings::CurrentLanguage()) {
    case settings::Language::Italian:
      return "bruvex1";
    case settings::Language::French:
      return "bruvex3";
    case settings::Language::English:
      break;
  }
  return "bruvex2";
}

void LoadMenuForm() {
  const char* name = MenuFormOfLanguage();
  LoadForm(name, EmbeddedFormImage(name));
  ToggleFormScramble(EmbeddedFormStartKey(name));
}

}  // namespace forms
