#include "menu/panel/panel.h"

#include "geo/integer_text.h"
#include "settings/messages.h"
#include "settings/settings.h"
#include "text/numbers.h"
#include "text/strings.h"

namespace panel {
namespace {

// The coordinate input fields in the order they are read.
constexpr forms::FieldNumber kDmsInputFields[6] = {LonDegField, LonMinField, LonSecField,
                                                   LatDegField, LatMinField, LatSecField};

std::string PadLeft(std::string text, size_t width) {
  if (text.size() < width) text.insert(0, width - text.size(), ' ');
  return text;
}

// The panel's label of a value.
settings::MessageId LabelOf(towndb::ValueKind kind) {
  switch (kind) {
    case towndb::ValueKind::Area:
      return settings::MessageId::AreaLabel;
    case towndb::ValueKind::Altitude:
      return settings::MessageId::AltitudeLabel;
    default:
      return settings::MessageId::PopulationLabel;
  }
}

}  // namespace

void WriteDmsFields(const geo::Dms& latitude, const geo::Dms& longitude) {
  forms::WriteField(LonDegField, PadLeft(std::to_string(longitude.degrees), 3));
  forms::WriteField(LonMinField, text::TwoDigits(longitude.minutes));
  forms::WriteField(LonSecField, text::TwoDigits(longitude.seconds));
  forms::WriteField(EastWestField, settings::MessageText(longitude.sign == '+' ? settings::MessageId::East : settings::MessageId::West));
  forms::WriteField(LatDegField, PadLeft(std::to_string(latitude.degrees), 2));
  forms::WriteField(LatMinField, text::TwoDigits(latitude.minutes));
  forms::WriteField(LatSecField, text::TwoDigits(latitude.seconds));
  forms::WriteField(NorthSouthField, settings::MessageText(latitude.sign == '+' ? settings::MessageId::North : settings::MessageId::South));
}

DmsFields ReadDmsFields() {
  uint8_t bytes[6] = {};
  bool ok = true;
  for (int i = 0; i < 6; ++i) {
    int32_t value = 0;
    if (geo::ParseInteger(text::TrimSpaces(forms::ReadField(kDmsInputFields[i])), value)) {
      bytes[i] = static_cast<uint8_t>(value);
    } else {
      ok = false;
    }
  }
  return DmsFields{ok, bytes[3], bytes[4], bytes[5], bytes[0], bytes[1], bytes[2]};
}

void ShowValue(towndb::EntryKind kind, uint16_t value) {
  const towndb::EntryValue shown = towndb::ValueOf(kind, value);
  if (shown.kind == towndb::ValueKind::None) return;
  forms::WriteField(ValueLabelField, settings::MessageText(LabelOf(shown.kind)));
  forms::WriteField(ValueField, text::FormatThousands(shown.amount, settings::ThousandsSeparator()));
}

void ShowEntrySetLetter() { forms::WriteField(EntrySetField, settings::MessageText(settings::Current().EntrySet == 1 ? settings::MessageId::SecondEntrySetLetter
                                                                                     : settings::MessageId::FirstEntrySetLetter)); }

void ShowEntry(const towndb::NameRecord& name, const towndb::PointRecord& point, towndb::EntryKind kind) {
  forms::WriteField(LocatorField, geo::StoredToLocator(point.latitude, point.longitude).Text());
  geo::StoredDms dms = geo::StoredToDms(point.latitude, point.longitude);
  WriteDmsFields(geo::Dms{'+', dms.latDegrees, dms.latMinutes, dms.latSeconds},
                 geo::Dms{'+', dms.lonDegrees, dms.lonMinutes, dms.lonSeconds});
  ShowValue(kind, point.value);
  forms::WriteField(ProvinceLineField, towndb::ProvinceLine(name.province));
  if (name.kind == 9) {
    settings::Current().EntrySet = 1;
  } else if (name.kind == 1) {
    settings::Current().EntrySet = 0;
  }
  ShowEntrySetLetter();
}

}  // namespace panel
