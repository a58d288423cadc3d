#include "queries/entry_answer.h"

#include "platform/cp437/cp437.h"
#include "queries/today_places.h"
#include "settings/query_texts.h"
#include "settings/settings.h"
#include "text/numbers.h"
#include "text/strings.h"

namespace queries {
namespace {

settings::Label LabelOf(towndb::ValueKind kind) {
  switch (kind) {
    case towndb::ValueKind::Area:
      return settings::Label::Area;
    case towndb::ValueKind::Altitude:
      return settings::Label::Altitude;
    default:
      return settings::Label::Population;
  }
}

// The panel's label without the colon.
std::string ValueLabel(towndb::ValueKind kind) {
  std::string label = settings::LabelText(LabelOf(kind));
  if (!label.empty() && label.back() == ':') label.pop_back();
  return label;
}

}  // namespace

EntryAnswer EntryOf(uint16_t nameIndex, const towndb::NameRecord& name, const towndb::PointRecord& point,
                    towndb::EntryKind kind) {
  EntryAnswer entry;
  entry.name = text::TrimSpaces(name.Name());
  entry.kind = kind;
  entry.locator = geo::StoredToLocator(point.latitude, point.longitude).Text();
  entry.latitude = point.latitude + geo::kStoredLatitudeOrigin;
  entry.longitude = point.longitude + geo::kStoredLongitudeOrigin;
  entry.province = text::TrimSpaces(towndb::ProvinceLine(name.province));
  entry.provinceCode = towndb::ProvinceCode(name.province);
  entry.today = TodayPlaceOf(nameIndex, name.kind);
  const towndb::EntryValue shown = towndb::ValueOf(kind, point.value);
  if (shown.kind != towndb::ValueKind::None) {
    entry.valueLabel = ValueLabel(shown.kind);
    entry.valueText = cp437::ToUtf8(text::TrimSpaces(text::FormatThousands(shown.amount, settings::ThousandsSeparator())));
    entry.value = shown.amount;
  }
  return entry;
}

}  // namespace queries
