#include "tests/platform/graphics/fake_front_end.h"

#include <algorithm>

#include "platform/graphics/kernel_state.h"
#include "platform/pc/virtual_pc.h"

namespace graphtest {

const std::vector<Mode>& AllModes() {
  static const std::vector<Mode> modes = {
      {"CGA", graphics::kCga, graphics::kCgaHi, 640, 200, 2, 0x06},
      {"EGA", graphics::kEga, graphics::kEgaHi, 640, 350, 16, 0x10},
      {"VGA", graphics::kVga, graphics::kVgaHi, 640, 480, 16, 0x12},
      {"Hercules", graphics::kHercMono, graphics::kHercMonoHi, 720, 348, 2, 0x07},
  };
  return modes;
}

std::string ModeName(const testing::TestParamInfo<Mode>& info) { return info.param.name; }

void KernelTest::SetUp() {
  pc::ResetMachine();
  pc::Machine().biosData[pc::kBiosVideoModeOffset] = pc::kColourTextMode;
  graphics::detail::ResetKernel();
  for (auto driver : {graphics::BuiltInDriver::Cga, graphics::BuiltInDriver::Herc, graphics::BuiltInDriver::EgaVga})
    ASSERT_GE(graphics::RegisterBGIdriver(driver), 0);
  for (auto font : {graphics::BuiltInFont::Litt, graphics::BuiltInFont::Trip}) ASSERT_GE(graphics::RegisterBGIfont(font), 0);
  host::Install(&graphicsFrontEnd_);
}

void KernelTest::TearDown() {
  graphics::CloseGraph();
  host::Install(nullptr);
}

void KernelTest::Enter(const Mode& mode) {
  int driver = mode.driver, graphicsMode = mode.mode;
  graphics::InitGraph(driver, graphicsMode, "");
  ASSERT_EQ(graphics::GraphResult(), graphics::kGrOk) << mode.name;
  ASSERT_EQ(driver, mode.driver);
}

uint8_t PixelAt(int x, int y) {
  const pc::GraphicsScreen& screen = pc::Machine().graphics;
  return screen.pixels.at(static_cast<size_t>(y) * screen.width + x);
}

int LitPixelCount() {
  const auto& pixels = pc::Machine().graphics.pixels;
  return static_cast<int>(std::count_if(pixels.begin(), pixels.end(), [](uint8_t v) { return v != 0; }));
}

Box LitBox() {
  const pc::GraphicsScreen& screen = pc::Machine().graphics;
  Box box{screen.width, screen.height, -1, -1};
  for (int y = 0; y < screen.height; ++y)
    for (int x = 0; x < screen.width; ++x)
      if (PixelAt(x, y) != 0) {
        box.left = std::min(box.left, x);
        box.right = std::max(box.right, x);
        box.top = std::min(box.top, y);
        box.bottom = std::max(box.bottom, y);
      }
  return box;
}

}  // namespace graphtest
