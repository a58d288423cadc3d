#include <string>

#include "app/messages.h"
#include "app/queries/query_parts.h"
#include "app/settings.h"
#include "forms/forms.h"
#include "platform/text/cp437.h"

namespace queries {
namespace {

// The menu form's own labels, left of the panel's fields.
constexpr forms::FieldNumber kNameLabelField = 12;
constexpr forms::FieldNumber kLocatorLabelField = 15;
constexpr forms::FieldNumber kProvinceLabelField = 18;
constexpr forms::FieldNumber kLongitudeLabelField = 21;
constexpr forms::FieldNumber kLatitudeLabelField = 30;

// The frame bar that opens a label, then the words.
std::string FormLabel(forms::FieldNumber field) {
  std::string text = forms::ReadField(field);
  for (char& c : text) {
    if (static_cast<uint8_t>(c) == 0xB3) c = ' ';
  }
  return cp437::ToUtf8(forms::TrimSpaces(text));
}

struct Words {
  const char* italian;
  const char* french;
  const char* english;
};

const char* InLanguage(const Words& words) {
  switch (app::CurrentLanguage()) {
    case app::Language::Italian:
      return words.italian;
    case app::Language::French:
      return words.french;
    case app::Language::English:
      break;
  }
  return words.english;
}

}  // namespace

std::string LabelText(Label label) {
  switch (label) {
    case Label::Name:
      return FormLabel(kNameLabelField);
    case Label::Locator:
      return FormLabel(kLocatorLabelField);
    case Label::Province:
      return FormLabel(kProvinceLabelField);
    case Label::Latitude:
      return FormLabel(kLatitudeLabelField);
    case Label::Longitude:
      return FormLabel(kLongitudeLabelField);
    case Label::Kind:
      return InLanguage({"Tipo:", "Type:", "Kind:"});
    case Label::Near:
      return InLanguage({"Vicino a:", "Près de:", "Near:"});
    case Label::Distance:
      return InLanguage({"Distanza:", "Distance:", "Distance:"});
    case Label::Bearing:
      return InLanguage({"Azimut:", "Azimut:", "Bearing:"});
    case Label::From:
      return InLanguage({"Da:", "De:", "From:"});
    case Label::To:
      return InLanguage({"A:", "À:", "To:"});
    case Label::CentreLatitude:
      return InLanguage({"Latitudine del centro:", "Latitude du centre:", "Centre latitude:"});
    case Label::CentreLongitude:
      return InLanguage({"Longitudine del centro:", "Longitude du centre:", "Centre longitude:"});
    case Label::EarthRadius:
      return InLanguage({"Raggio terrestre:", "Rayon terrestre:", "Earth radius:"});
  }
  return "";
}

std::string KindName(towndb::EntryKind kind) {
  switch (kind) {
    case 1:
      return InLanguage({"comune, nome italiano", "commune, nom italien", "town, Italian name"});
    case 2:
      return InLanguage({"comune", "commune", "town"});
    case 3:
      return InLanguage({"lago o isola", "lac ou île", "lake or island"});
    case 4:
      return InLanguage({"vetta", "sommet", "peak"});
    case 5:
      return InLanguage({"passo", "col", "pass"});
    case 6:
      return InLanguage({"località", "localité", "locality"});
    case 9:
      return InLanguage({"comune, nome tedesco", "commune, nom allemand", "town, German name"});
    default:
      break;
  }
  return InLanguage({"altro", "autre", "other"});
}

// The panel's own words: messages 1 to 4.
std::string HemisphereWord(geo::ArcSeconds angle, bool latitude) {
  const app::MessageId id = latitude ? (angle < 0 ? 2 : 1) : (angle < 0 ? 4 : 3);
  return cp437::ToUtf8(app::MessageText(id));
}

}  // namespace queries
