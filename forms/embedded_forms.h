// The three menu forms built into the program, stored scrambled.
#pragma once

#include <cstdint>
#include <string_view>

namespace forms {

// The stored image of "bruvex1", "bruvex2" or "bruvex3" (any case); null
// for any other name.
const uint8_t* EmbeddedFormImage(std::string_view name);
// The start key that unscrambles that image; 0 for any other name.
uint8_t EmbeddedFormStartKey(std::string_view name);
// True when the embedded images still have the checksum the form writer
// gave them.
bool EmbeddedFormsIntact();

// The menu form of the language that settings::Current().CountryCode selects: "bruvex1"
// (Italian), "bruvex3" (French) or "bruvex2" (English).
const char* MenuFormOfLanguage();
// Loads that form from its embedded image and unscrambles it.
void LoadMenuForm();

}  // namespace forms
