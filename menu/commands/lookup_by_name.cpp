#include "forms/forms.h"
#include "menu/commands/commands.h"
#include "menu/panel/panel.h"
#include "settings/messages.h"
#include "text/strings.h"
#include "towndb/search/searches.h"
#include "towndb/towndb.h"

namespace commands {

void LookupByName() {
  std::string key = text::UpperCaseCopy(forms::ReadField(panel::TownNameField));
  key.resize(towndb::kNameCapacity, ' ');
  panel::ClearPanel();
  forms::WriteField(panel::TownNameField, key);
  if (text::TrimSpaces(key).empty()) {
    forms::WriteField(panel::MessageField, settings::MessageText(settings::MessageId::MissingTownName));
    return;
  }

  const search::NameMatch match = search::FindName(search::NamesFile(), key);
  if (!match.found) {
    forms::WriteField(panel::MessageField, settings::MessageText(settings::MessageId::TownNotFound));
    return;
  }

  const towndb::PointRecord point = towndb::ReadPointRecord(match.name.pointIndex);
  if (point.nameIndex != match.index) forms::WriteField(panel::MessageField, settings::MessageText(settings::MessageId::CorruptedDataFiles));
  panel::ShowEntry(match.name, point, point.kind);
}

}  // namespace commands
