#include <cstdint>
#include <string>

#include "forms/forms.h"
#include "geo/coordinates.h"
#include "menu/commands/commands.h"
#include "menu/panel/panel.h"
#include "settings/messages.h"
#include "settings/settings.h"
#include "text/strings.h"
#include "towndb/search/searches.h"
#include "towndb/towndb.h"

namespace commands {

void FindNearestTown(uint16_t latitude, uint16_t longitude, uint8_t radius) {
  const search::PointMatch match = search::FindNearestInBox(latitude, longitude, radius);
  if (!match.found) return;
  const towndb::PointRecord& best = match.point;
  const towndb::NameRecord name = towndb::ReadNameRecord(best.nameIndex);
  forms::WriteField(panel::TownNameField, "~~" + name.Name());
  forms::WriteField(panel::ProvinceLineField, towndb::ProvinceLine(name.province));
  settings::Current().EntrySet = 0;
  forms::WriteField(panel::EntrySetField, settings::MessageText(settings::MessageId::FirstEntrySetLetter));
  panel::ShowValue(best.kind, best.value);
}

void NearestFromLocator() {
  const std::string typed = forms::ReadField(panel::LocatorField);
  panel::ClearPanel();
  const std::string locator = text::UpperCaseCopy(typed);
  forms::WriteField(panel::LocatorField, locator);
  if (!geo::IsValidLocator(locator)) {
    forms::WriteField(panel::MessageField, settings::MessageText(settings::MessageId::WrongLocator));
    return;
  }
  const geo::LocatorCentre centre = geo::LocatorToCoordinates(geo::MakeLocator(locator));
  panel::WriteDmsFields(centre.latitude, centre.longitude);
  FindNearestTown(centre.storedLatitude, centre.storedLongitude, search::kMenuBoxRadius);
}

void NearestFromCoordinates() {
  forms::WriteField(panel::TownNameField, "");
  forms::WriteField(panel::ProvinceLineField, "");
  forms::WriteField(panel::ValueField, "");
  forms::WriteField(panel::EastWestField, settings::MessageText(settings::MessageId::East));
  forms::WriteField(panel::NorthSouthField, settings::MessageText(settings::MessageId::North));
  const panel::DmsFields typed = panel::ReadDmsFields();
  if (!typed.ok) {
    forms::WriteField(panel::MessageField, settings::MessageText(settings::MessageId::WrongCoordinates));
    return;
  }
  forms::WriteField(panel::LocatorField,
                    geo::DmsToLocator(geo::Dms{'+', typed.latDegrees, typed.latMinutes, typed.latSeconds},
                                      geo::Dms{'+', typed.lonDegrees, typed.lonMinutes, typed.lonSeconds})
                        .Text());
  const geo::StoredPoint target = geo::DmsToStored(typed.latDegrees, typed.latMinutes, typed.latSeconds,
                                                   typed.lonDegrees, typed.lonMinutes, typed.lonSeconds);
  FindNearestTown(target.latitude, target.longitude, search::kMenuBoxRadius);
}

}  // namespace commands
