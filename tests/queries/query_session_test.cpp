// A query runs without the menu: no text screen, keyboard or form runtime
// starts for it, and no menu form is loaded or unscrambled.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "devices/keyboard.h"
#include "forms/forms.h"
#include "platform/pc/virtual_pc.h"
#include "platform/textscreen/text_screen.h"
#include "tests/queries/query_test_support.h"

namespace {

// What the menu's start-up would change, set to values it never leaves.
void PlantSentinels() {
  pc::ResetMachine();
  for (auto& row : pc::Machine().text) {
    for (pc::TextCell& cell : row) cell = pc::TextCell{'#', 0x5A};
  }
  textscreen::InitTextScreen();
  textscreen::SetTextAttribute(0x3C);
  textscreen::SetBreakCheck(true);
  devices::EnhancedKeys = false;
  devices::PendingScanCode = 0x77;
  forms::FormLoaded = false;
  std::memset(&forms::TheForm, 0xA5, sizeof forms::TheForm);
}

TEST(QuerySession, NoScreenKeyboardOrFormRuntimeStartsAndNoFormIsUnscrambled) {
  const std::vector<std::vector<std::string>> queries = {
      {"--find", "forlì", "--json"}, {"--list", "san gio", "/IT"}, {"--near", "jn61fv"}, {"--near", "41.9", "12.5"},
      {"--locator", "41.9", "12.5"}, {"--position", "JN61FV"},    {"--distance", "JN61", "JN45", "/FR"},
      {"--help", "/FR"},            {"--version"},                 {"--fnd"},
  };
  for (const std::vector<std::string>& words : queries) {
    PlantSentinels();
    const queries::Answer answer = querytest::Ask(words);
    EXPECT_GE(answer.exitCode, 0) << words[0];
    for (const auto& row : pc::Machine().text) {
      for (const pc::TextCell& cell : row) {
        ASSERT_EQ(cell.character, '#') << words[0] << ": the screen was written";
        ASSERT_EQ(cell.attribute, 0x5A) << words[0];
      }
    }
    EXPECT_EQ(textscreen::TextAttribute(), 0x3C) << words[0] << ": the text screen was started";
    EXPECT_TRUE(textscreen::BreakCheck()) << words[0] << ": the form runtime was started";
    EXPECT_FALSE(devices::EnhancedKeys) << words[0] << ": the keyboard was started";
    EXPECT_EQ(devices::PendingScanCode, 0x77) << words[0];
    EXPECT_FALSE(forms::FormLoaded) << words[0] << ": a form was loaded";
    const auto* bytes = reinterpret_cast<const uint8_t*>(&forms::TheForm);
    size_t touched = 0;
    for (size_t i = 0; i < sizeof forms::TheForm; ++i) touched += bytes[i] != 0xA5;
    EXPECT_EQ(touched, 0u) << words[0] << ": the form was written or unscrambled";
  }
}

}  // namespace
