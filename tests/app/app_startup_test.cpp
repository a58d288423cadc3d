#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>

#include "settings/settings.h"
#include "app/startup.h"
#include "devices/mouse.h"
#include "forms/forms.h"
#include "platform/dos/dos.h"
#include "platform/mousedriver/mouse_driver.h"
#include "platform/pc/virtual_pc.h"
#include "tests/e2e/run_bruvex.h"

namespace {

// Starts the program in a child process with the mouse hardware attached
// and ends it with code 0 when check() holds.
template <typename Check>
void StartUpWith(std::vector<std::string> words, Check check) {
  EXPECT_EXIT(
      {
        if (::chdir(e2e::DataDirectory().c_str()) != 0) std::_Exit(9);
        setenv("LC_ALL", "C", 1);
        pc::ResetMachine();
        pc::Machine().mouse.attached = true;
        dos::SetCommandLine(words);
        app::StartUp();
        std::_Exit(check() ? 0 : 1);
      },
      ::testing::ExitedWithCode(0), "");
}

TEST(AppStartUpTest, WithoutTheMouseOptionTheDriverIsResetAndUsed) {
  StartUpWith({}, [] { return devices::MousePresent && mousedriver::CallCount() > 0; });
}

TEST(AppStartUpTest, NoMouseOptionMakesNoDriverCallAtAll) {
  StartUpWith({"/nm"}, [] { return !devices::MousePresent && mousedriver::CallCount() == 0; });
}

TEST(AppStartUpTest, StartUpLeavesTheAdapterNameAndABrightTextColour) {
  StartUpWith({"/V/F2"}, [] {
    return forms::ReadField(53).substr(0, 3) == "VGA" && settings::Current().TextColour == 10 && forms::CommandCode == 0;
  });
}

}  // namespace
