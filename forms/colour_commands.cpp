#include "forms/colour_commands.h"

#include <algorithm>

#include "settings/settings.h"

namespace forms {

bool IsRecolourable(FieldNumber field) {
  return GetFieldKind(field) == kDisplay && std::ranges::find(KeepColourFields, field) == KeepColourFields.end();
}

void RecolourFields() {
  const uint8_t attribute = static_cast<uint8_t>(settings::Current().TextColour + 16 * settings::Current().BackgroundColour);
  for (unsigned field = 1; field <= FieldCount(); ++field) {
    if (IsRecolourable(static_cast<FieldNumber>(field))) SetFieldColour(static_cast<FieldNumber>(field), attribute);
  }
}

void ApplyStartupColours() {
  if (settings::Current().TextColour == 15 && settings::Current().BackgroundColour == 1) return;
  SetFormBackground(settings::Current().BackgroundColour);
  RecolourFields();
}

void CycleTextColour() {
  settings::Current().TextColour = static_cast<uint8_t>((settings::Current().TextColour + 1) % 8 + 8);
  if (settings::Current().TextColour % 8 == settings::Current().BackgroundColour) {
    settings::Current().BackgroundColour = static_cast<uint8_t>((settings::Current().BackgroundColour + 7) % 8);
    SetFormBackground(settings::Current().BackgroundColour);
  }
  RecolourFields();
}

void CycleBackgroundColour() {
  settings::Current().BackgroundColour = static_cast<uint8_t>((settings::Current().BackgroundColour + 1) % 8);
  SetFormBackground(settings::Current().BackgroundColour);
  if (settings::Current().TextColour % 8 == settings::Current().BackgroundColour) {
    settings::Current().TextColour = static_cast<uint8_t>((settings::Current().TextColour + 7) % 8 + 8);
  }
  RecolourFields();
}

}  // namespace forms
