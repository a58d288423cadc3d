#include "app/shell/messages.h"
#include "app/shell/settings.h"
#include "geo/panel/panel.h"

namespace panel {

void ClearPanel() {
  forms::ClearInputFields();
  forms::WriteField(ProvinceLineField, "");
  forms::WriteField(ValueField, "");
}

void ToggleEntrySet() {
  if (shell::EntrySet == 1) {
    shell::EntrySet = 0;
    forms::WriteField(EntrySetField, shell::MessageText(shell::MessageId::FirstEntrySetLetter));
  } else {
    shell::EntrySet = 1;
    forms::WriteField(EntrySetField, shell::MessageText(shell::MessageId::SecondEntrySetLetter));
  }
}

}  // namespace panel
