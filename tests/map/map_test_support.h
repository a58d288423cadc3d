// Shared set-up of the map tests: the menu form, the graphics kernel with
// every driver and font, and a front end that plays a list of input events
// to the map, one each time the map has been waiting for a while, and
// records what the screen showed at chosen moments.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "map/map_state.h"
#include "platform/host/host.h"
#include "platform/pc/virtual_pc.h"

namespace maptest {

struct Event {
  enum class Kind : uint8_t { Key, Move, Press, Release, Capture };
  Kind kind = Kind::Key;
  pc::KeyStroke key;
  int32_t x = 0, y = 0;
  uint8_t buttons = 0;
};

Event Key(uint8_t character, uint8_t scanCode = 0);
Event Move(int32_t x, int32_t y);
Event Press(uint8_t buttons);
Event Release(uint8_t buttons);
Event Capture();

constexpr uint8_t kLeft = 1;
constexpr uint8_t kRight = 2;
constexpr uint8_t kMiddle = 4;

// Keystrokes as the BIOS holds them.
Event EscKey();
Event LeftArrow();
Event RightArrow();
Event UpArrow();
Event DownArrow();
Event F1Key();

// A left, right or both-button click at a screen position.
std::vector<Event> Click(int32_t x, int32_t y, uint8_t buttons);

// What the screen and the open map were when a Capture event came.
struct Shot {
  std::vector<uint8_t> pixels;
  uint16_t width = 0;
  uint16_t height = 0;
  uint64_t version = 0;  // graphics version: changes with every redraw
  map::OpenMap state;
  int32_t pointerX = 0, pointerY = 0;
  uint8_t Pixel(int x, int y) const { return pixels.at(static_cast<size_t>(y) * width + x); }
  // Lit pixels in the inclusive rectangle.
  int LitIn(int x1, int y1, int x2, int y2) const;
};

// The pixels a name sets when it is drawn alone where the map writes it,
// in the map's font for D subsquares, on the driver and mode given.
struct Ink {
  std::vector<std::pair<int, int>> pixels;
  int left = 0, top = 0, right = -1, bottom = -1;  // their box; right < left when none
};
Ink NameInkAlone(int driver, int mode, uint8_t gridCount, map::PixelPoint at, const std::string& name);
// Every pixel of the ink is lit on the shot.
bool AllLit(const Shot& shot, const Ink& ink);

class ScriptedFrontEnd : public host::FrontEnd {
 public:
  explicit ScriptedFrontEnd(host::GraphicsSupport support) : support_(support) {}
  void Play(std::vector<Event> events);
  bool Start() override { return true; }
  void Present() override {}
  bool WaitForInput(int64_t timeoutMs) override;
  int64_t NowMs() override { return clock_; }
  void Stop() override {}
  host::GraphicsSupport Graphics() const override { return support_; }

  std::vector<Shot> shots;
  size_t Pending() const { return events_.size() - next_; }
  bool ranDry = false;  // the map kept waiting after the last event

 private:
  host::GraphicsSupport support_;
  std::vector<Event> events_;
  size_t next_ = 0;
  int quietPolls_ = 0;
  int dryPolls_ = 0;
  int64_t clock_ = 0;
};

// English menu form, VGA forced, mouse off, graphics kernel ready, the
// scripted front end installed.
class MapTest : public testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;
  // Mouse on: the hardware is there and the program believes it.
  void AttachMouse();
  // Types the locator into the locator field and opens the map on it.
  void ShowMapAt(const std::string& locator, std::vector<Event> events);
  ScriptedFrontEnd frontEnd_{host::GraphicsSupport::All};
};

// A town entry of the fixture data files.
struct Town {
  uint8_t kind;
  std::string name;
  uint16_t latitude;
  uint16_t longitude;
  uint16_t value;
};

}  // namespace maptest
