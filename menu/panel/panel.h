// The result panel of the menu form: field roles, the display of an
// entry, the coordinate fields and the number formats.
#pragma once

#include <cstdint>
#include <string>

#include "forms/forms.h"
#include "geo/coordinates.h"
#include "settings/messages.h"
#include "towndb/towndb.h"

namespace panel {

constexpr forms::FieldNumber TownNameField = 13;
constexpr forms::FieldNumber LocatorField = 16;
constexpr forms::FieldNumber ProvinceLineField = 19;
constexpr forms::FieldNumber LonDegField = 22;
constexpr forms::FieldNumber LonMinField = 24;
constexpr forms::FieldNumber LonSecField = 26;
constexpr forms::FieldNumber EastWestField = 28;
constexpr forms::FieldNumber LatDegField = 32;
constexpr forms::FieldNumber LatMinField = 34;
constexpr forms::FieldNumber LatSecField = 36;
constexpr forms::FieldNumber NorthSouthField = 38;
constexpr forms::FieldNumber MessageField = 39;
constexpr forms::FieldNumber ValueLabelField = 42;
constexpr forms::FieldNumber ValueField = 43;
constexpr forms::FieldNumber EntrySetField = 51;
constexpr forms::FieldNumber AdapterField = 53;

void ShowEntry(const towndb::NameRecord& name, const towndb::PointRecord& point, towndb::EntryKind kind);
void ShowValue(towndb::EntryKind kind, uint16_t value);

void WriteDmsFields(const geo::Dms& latitude, const geo::Dms& longitude);

struct DmsFields {
  bool ok;
  uint8_t latDegrees, latMinutes, latSeconds;
  uint8_t lonDegrees, lonMinutes, lonSeconds;
};
DmsFields ReadDmsFields();

// Writes the letter of the current entry set into field 51.
void ShowEntrySetLetter();

// Empties the input fields and the province line and value fields.
void ClearPanel();
// The F8 command: switches between the two sets of entries.
void ToggleEntrySet();

}  // namespace panel
