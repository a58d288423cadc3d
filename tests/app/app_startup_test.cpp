#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "app/startup.h"
#include "devices/mouse.h"
#include "forms/forms.h"
#include "platform/dos/dos.h"
#include "platform/mousedriver/mouse_driver.h"
#include "platform/pc/virtual_pc.h"
#include "settings/settings.h"
#include "tests/e2e/run_bruvex.h"
#include "text/strings.h"

namespace {

// Starts the program in a child process with the mouse hardware attached;
// the child tells on standard error what start-up left, and the test
// matches that.
void StartUpAndTell(std::vector<std::string> words, const std::function<std::string()>& tell,
                    const std::string& expected) {
  EXPECT_EXIT(
      {
        if (::chdir(e2e::DataDirectory().c_str()) != 0) std::_Exit(9);
        setenv("LC_ALL", "C", 1);
        pc::ResetMachine();
        pc::Machine().mouse.attached = true;
        dos::SetCommandLine(words);
        app::StartUp();
        std::fprintf(stderr, "[%s]\n", tell().c_str());
        std::_Exit(0);
      },
      ::testing::ExitedWithCode(0), expected);
}

std::string Mouse() {
  return "mouse " + std::string(devices::MousePresent ? "present" : "absent") + ", " +
         std::to_string(mousedriver::CallCount()) + " driver calls";
}

TEST(AppStartUpTest, WithoutTheMouseOptionTheDriverIsResetAndUsed) {
  StartUpAndTell({}, Mouse, R"(\[mouse present, [1-9][0-9]* driver calls\])");
}

TEST(AppStartUpTest, NoMouseOptionMakesNoDriverCallAtAll) {
  StartUpAndTell({"/nm"}, Mouse, R"(\[mouse absent, 0 driver calls\])");
}

TEST(AppStartUpTest, StartUpLeavesTheAdapterNameAndABrightTextColour) {
  StartUpAndTell(
      {"/V/F2"},
      [] {
        return "adapter " + text::TrimSpaces(forms::ReadField(53)) + ", text colour " +
               std::to_string(settings::Current().TextColour);
      },
      R"(\[adapter VGA, text colour 10\])");
}

}  // namespace
