#include "forms/colour_commands.h"

#include <algorithm>

#include "app/shell/settings.h"

namespace forms {

bool IsRecolourable(FieldNumber field) {
  return GetFieldKind(field) == kDisplay && std::ranges::find(KeepColourFields, field) == KeepColourFields.end();
}

void RecolourFields() {
  const uint8_t attribute = static_cast<uint8_t>(app::TextColour + 16 * app::BackgroundColour);
  for (unsigned field = 1; field <= FieldCount(); ++field) {
    if (IsRecolourable(static_cast<FieldNumber>(field))) SetFieldColour(static_cast<FieldNumber>(field), attribute);
  }
}

void ApplyStartupColours() {
  if (app::TextColour == 15 && app::BackgroundColour == 1) return;
  SetFormBackground(app::BackgroundColour);
  RecolourFields();
}

void CycleTextColour() {
  app::TextColour = static_cast<uint8_t>((app::TextColour + 1) % 8 + 8);
  if (app::TextColour % 8 == app::BackgroundColour) {
    app::BackgroundColour = static_cast<uint8_t>((app::BackgroundColour + 7) % 8);
    SetFormBackground(app::BackgroundColour);
  }
  RecolourFields();
}

void CycleBackgroundColour() {
  app::BackgroundColour = static_cast<uint8_t>((app::BackgroundColour + 1) % 8);
  SetFormBackground(app::BackgroundColour);
  if (app::TextColour % 8 == app::BackgroundColour) {
    app::TextColour = static_cast<uint8_t>((app::TextColour + 7) % 8 + 8);
  }
  RecolourFields();
}

}  // namespace forms
