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
  if (app::EntrySet == 1) {
    app::EntrySet = 0;
    forms::WriteField(EntrySetField, app::MessageText(app::MessageId::FirstEntrySetLetter));
  } else {
    app::EntrySet = 1;
    forms::WriteField(EntrySetField, app::MessageText(app::MessageId::SecondEntrySetLetter));
  }
}

}  // namespace panel
