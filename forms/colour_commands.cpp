#include "forms/colour_commands.h"

#include <algorithm>

#include "settings/settings.h"

namespace forms {

bool IsRecolourable(FieldNumber field) {
  return GetFieldKind(field) == kDisplay && std::ranges::find(KeepColourFields, field) == KeepColourFields.end();
}

void RecolourFields() {
  const uint8_t attribute = static_cast<uint8_t>(settings::TextColour + 16 * settings::BackgroundColour);
  for (unsigned field = 1; field <= FieldCount(); ++field) {
    if (IsRecolourable(static_cast<FieldNumber>(field))) SetFieldColour(static_cast<FieldNumber>(field), attribute);
  }
}

void ApplyStartupColours() {
  if (settings::TextColour == 15 && settings::BackgroundColour == 1) return;
  SetFormBackground(settings::BackgroundColour);
  RecolourFields();
}

void CycleTextColour() {
  settings::TextColour = static_cast<uint8_t>((settings::TextColour + 1) % 8 + 8);
  if (settings::TextColour % 8 == settings::BackgroundColour) {
    settings::BackgroundColour = static_cast<uint8_t>((settings::BackgroundColour + 7) % 8);
    SetFormBackground(settings::BackgroundColour);
  }
  RecolourFields();
}

void CycleBackgroundColour() {
  settings::BackgroundColour = static_cast<uint8_t>((settings::BackgroundColour + 1) % 8);
  SetFormBackground(settings::BackgroundColour);
  if (settings::TextColour % 8 == settings::BackgroundColour) {
    settings::TextColour = static_cast<uint8_t>((settings::TextColour + 7) % 8 + 8);
  }
  RecolourFields();
}

}  // namespace forms
