// A loaded form whose field claims more characters than a field text holds
// (found by the form loader fuzzer): editing stays inside the field's text.
#include <gtest/gtest.h>

#include <cstring>

#include "forms/forms.h"
#include "menu/menu.h"
#include "platform/pc/virtual_pc.h"
#include "tests/e2e/faults/fault_support.h"

namespace faults {
namespace {

constexpr pc::KeyStroke kIns{0xE0, 0x52};
constexpr pc::KeyStroke kDel{0xE0, 0x53};
constexpr pc::KeyStroke kBksp{8, 0x0E};
constexpr pc::KeyStroke kEsc{27, 0x01};

struct Edit {
  const char* label;
  std::vector<pc::KeyStroke> keys;
};

class OverlongField : public testing::TestWithParam<Edit> {};

TEST_P(OverlongField, EditingLeavesTheNextFieldRecordAlone) {
  StartMenu();
  // Field 13 is the first input field, where the cursor starts.
  forms::FormField& field = forms::TheForm.fields[12];
  ASSERT_EQ(field.kind, forms::kInput);
  field.length = 200;
  const forms::FormField nextBefore = forms::TheForm.fields[13];

  for (const pc::KeyStroke& key : GetParam().keys) pc::PushKey(key);
  pc::PushKey(kEsc);
  const forms::FormAnswer answer = forms::RunForm(menu::MenuTable());

  EXPECT_EQ(answer.command, forms::MenuCommand::Quit) << "Esc ends the run";
  EXPECT_EQ(std::memcmp(&forms::TheForm.fields[13], &nextBefore, sizeof nextBefore), 0)
      << "the record after the field was written into";
  EXPECT_EQ(forms::ReadField(13).size(), 80u) << "a field's text is at most 80 characters";
}

INSTANTIATE_TEST_SUITE_P(
    Keys, OverlongField,
    testing::Values(Edit{"Delete", {kDel, kDel}}, Edit{"Insert", {kIns, {'a', 0x1E}, {'b', 0x30}}},
                    Edit{"TypeToTheEnd", std::vector<pc::KeyStroke>(90, {'x', 0x2D})},
                    Edit{"InsertThenBackspace", {kIns, {'a', 0x1E}, kBksp, {'b', 0x30}, kBksp}}),
    [](const testing::TestParamInfo<Edit>& info) { return std::string(info.param.label); });

}  // namespace
}  // namespace faults
