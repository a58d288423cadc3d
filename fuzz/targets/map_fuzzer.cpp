// The maps from small data, driven through the menu's command loop: F10 (by
// locator), F9 (by coordinates) and F7 (the dot map), their keys for zoom,
// pan, labels, dots, the layers (G, B), the names and the localities and the
// next map, on every adapter.
// Input: byte 0 the adapter (bits 0-1), the geography layer (bit 2), the
// mouse (bit 3) and the names decluttered (bit 4); byte 1 the place typed
// into the locator and coordinate fields; every further byte one key.
#include <cstddef>
#include <cstdint>
#include <deque>
#include <string>

#include "app/startup.h"
#include "menu/menu.h"
#include "forms/forms.h"
#include "fuzz/support/fuzz_support.h"
#include "fuzz/support/memory_data_files.h"
#include "geo/coordinates.h"
#include "menu/panel/panel.h"

namespace {

using fuzzsupport::Guarded;

constexpr pc::KeyStroke kKeys[] = {
    {0, 0x44},   {0, 0x43},   {0, 0x41},   {27, 0x01},  {13, 0x1C},  {9, 0x0F},   {'+', 0x4E}, {'-', 0x4A},
    {'z', 0x2C}, {'x', 0x2D}, {'l', 0x26}, {'d', 0x20}, {'p', 0x19}, {'g', 0x22}, {0, 0x48},   {0, 0x50},
    {0, 0x4B},   {0, 0x4D},   {0, 0x49},   {0, 0x51},   {0, 0x47},   {0, 0x4F},   {8, 0x0E},   {0, 0x3B},
    {'n', 0x31}, {'h', 0x23}, {'b', 0x30},
};
constexpr char kCharacters[] = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ ";
constexpr const char* kAdapters[] = {"CGA", "EGA", "HERCULES", "VGA"};

pc::KeyStroke KeyOf(uint8_t byte) {
  if (byte & 0x80) return {static_cast<uint8_t>(kCharacters[(byte & 0x7F) % (sizeof kCharacters - 1)]), 0};
  return kKeys[byte % (sizeof kKeys / sizeof kKeys[0])];
}

// A stored point over the country (or just outside it) and its fields.
void TypePlace(uint8_t place) {
  const uint16_t latitude = static_cast<uint16_t>((place & 15) * 4200);
  const uint16_t longitude = static_cast<uint16_t>((place >> 4) * 4200);
  const std::string locator = geo::StoredToLocator(latitude, longitude).Text();
  forms::WriteField(panel::LocatorField, locator);
  const geo::LocatorCentre centre = geo::LocatorToCoordinates(geo::MakeLocator(locator));
  forms::WriteField(panel::LatDegField, std::to_string(centre.latitude.degrees));
  forms::WriteField(panel::LatMinField, std::to_string(centre.latitude.minutes));
  forms::WriteField(panel::LatSecField, std::to_string(centre.latitude.seconds));
  forms::WriteField(panel::LonDegField, std::to_string(centre.longitude.degrees));
  forms::WriteField(panel::LonMinField, std::to_string(centre.longitude.minutes));
  forms::WriteField(panel::LonSecField, std::to_string(centre.longitude.seconds));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 2) return 0;
  settings::Settings harness = app::HarnessSettings();
  harness.AdapterName = kAdapters[data[0] & 3];
  harness.GeographyLayer = data[0] & 4;
  harness.MouseEnabled = data[0] & 8;
  harness.DeclutterNames = data[0] & 16;
  fuzzsupport::FrontEnd();
  app::StartMenu(harness);
  fuzzsupport::UseSmallData();
  fuzzsupport::PlaceDataFiles(true, true);
  Guarded([&] {
    app::OpenDataFiles();
    app::CheckRecordCounts();
    TypePlace(data[1]);
    std::deque<pc::KeyStroke> keys;
    for (size_t i = 2; i < size; ++i) keys.push_back(KeyOf(data[i]));
    fuzzsupport::FrontEnd().Script(std::move(keys), fuzzsupport::kEsc, 4);
    menu::RunCommandLoop();
  });
  fuzzsupport::EndProgram();
  fuzzsupport::ClearDataImages();
  return 0;
}
