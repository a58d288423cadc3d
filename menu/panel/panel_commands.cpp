#include "settings/messages.h"
#include "settings/settings.h"
#include "menu/panel/panel.h"

namespace panel {

void ClearPanel() {
  forms::ClearInputFields();
  forms::WriteField(ProvinceLineField, "");
  forms::WriteField(ValueField, "");
}

void ToggleEntrySet() {
  if (settings::Current().EntrySet == 1) {
    settings::Current().EntrySet = 0;
    forms::WriteField(EntrySetField, settings::MessageText(settings::MessageId::FirstEntrySetLetter));
  } else {
    settings::Current().EntrySet = 1;
    forms::WriteField(EntrySetField, settings::MessageText(settings::MessageId::SecondEntrySetLetter));
  }
}

}  // namespace panel
