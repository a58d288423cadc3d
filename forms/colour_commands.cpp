#include "forms/colour_commands.h"

#include <algorithm>

#include "app/shell/settings.h"

namespace forms {

bool IsRecolourable(FieldNumber field) {
  return GetFieldKind(field) == kDisplay && std::ranges::find(KeepColourFields, field) == KeepColourFields.end();
}

void RecolourFields() {
  const uint8_t attribute = static_cast<uint8_t>(shell::TextColour + 16 * shell::BackgroundColour);
  for (unsigned field = 1; field <= FieldCount(); ++field) {
    if (IsRecolourable(static_cast<FieldNumber>(field))) SetFieldColour(static_cast<FieldNumber>(field), attribute);
  }
}

void ApplyStartupColours() {
  if (shell::TextColour == 15 && shell::BackgroundColour == 1) return;
  SetFormBackground(shell::BackgroundColour);
  RecolourFields();
}

void CycleTextColour() {
  shell::TextColour = static_cast<uint8_t>((shell::TextColour + 1) % 8 + 8);
  if (shell::TextColour % 8 == shell::BackgroundColour) {
    shell::BackgroundColour = static_cast<uint8_t>((shell::BackgroundColour + 7) % 8);
    SetFormBackground(shell::BackgroundColour);
  }
  RecolourFields();
}

void CycleBackgroundColour() {
  shell::BackgroundColour = static_cast<uint8_t>((shell::BackgroundColour + 1) % 8);
  SetFormBackground(shell::BackgroundColour);
  if (shell::TextColour % 8 == shell::BackgroundColour) {
    shell::TextColour = static_cast<uint8_t>((shell::TextColour + 7) % 8 + 8);
  }
  RecolourFields();
}

}  // namespace forms
