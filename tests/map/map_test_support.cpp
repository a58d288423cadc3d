#include "tests/map/map_test_support.h"

#include <algorithm>

#include "settings/settings.h"
#include "devices/mouse.h"
#include "forms/forms.h"
#include "menu/panel/panel.h"
#include "map/map_view.h"
#include "platform/graphics/graph.h"
#include "platform/graphics/kernel_state.h"
#include "tests/towndb/search/search_test_support.h"

namespace maptest {
namespace {

// Polls of the keyboard or mouse between two events: more than the map
// makes outside its waiting loops, so every event reaches a waiting map.
constexpr int kPollsPerEvent = 25;
// After the last event, this many polls without an end count as a hang;
// the front end then presses Esc so that the test can report it.
constexpr int kDryPolls = 20000;

}  // namespace

Event Key(uint8_t character, uint8_t scanCode) {
  Event e;
  e.kind = Event::Kind::Key;
  e.key = {character, scanCode};
  return e;
}
Event Move(int32_t x, int32_t y) {
  Event e;
  e.kind = Event::Kind::Move;
  e.x = x;
  e.y = y;
  return e;
}
Event Press(uint8_t buttons) {
  Event e;
  e.kind = Event::Kind::Press;
  e.buttons = buttons;
  return e;
}
Event Release(uint8_t buttons) {
  Event e;
  e.kind = Event::Kind::Release;
  e.buttons = buttons;
  return e;
}
Event Capture() {
  Event e;
  e.kind = Event::Kind::Capture;
  return e;
}
Event EscKey() { return Key(27, 0x01); }
Event LeftArrow() { return Key(0xE0, 0x4B); }
Event RightArrow() { return Key(0xE0, 0x4D); }
Event UpArrow() { return Key(0xE0, 0x48); }
Event DownArrow() { return Key(0xE0, 0x50); }
Event F1Key() { return Key(0, 0x3B); }

std::vector<Event> Click(int32_t x, int32_t y, uint8_t buttons) {
  std::vector<Event> events = {Move(x, y)};
  for (uint8_t bit : {kLeft, kRight, kMiddle})
    if (buttons & bit) events.push_back(Press(bit));
  for (uint8_t bit : {kLeft, kRight, kMiddle})
    if (buttons & bit) events.push_back(Release(bit));
  return events;
}

int Shot::LitIn(int x1, int y1, int x2, int y2) const {
  int lit = 0;
  for (int y = std::max(y1, 0); y <= std::min<int>(y2, height - 1); ++y)
    for (int x = std::max(x1, 0); x <= std::min<int>(x2, width - 1); ++x) lit += Pixel(x, y) != 0;
  return lit;
}

Ink NameInkAlone(int driver, int mode, uint8_t gridCount, map::PixelPoint at, const std::string& name) {
  graphics::InitGraph(driver, mode, "");
  graphics::SetColor(15);
  graphics::SetTextStyle(graphics::kSmallFont, graphics::kHorizDir, 4);
  if (gridCount > 5) graphics::SetUserCharSize(2, 3, 2, 3);
  graphics::OutTextXY(at.x, at.y, name);
  const pc::GraphicsScreen& screen = pc::Machine().graphics;
  Ink ink;
  ink.left = ink.top = screen.width + screen.height;
  // A name of 35 characters is less than 300 pixels wide at size 4.
  for (int y = std::max(at.y - 16, 0); y < std::min(at.y + 32, int{screen.height}); ++y)
    for (int x = std::max(at.x - 16, 0); x < std::min(at.x + 320, int{screen.width}); ++x) {
      if (screen.pixels[static_cast<size_t>(y) * screen.width + x] == 0) continue;
      ink.pixels.emplace_back(x, y);
      ink.left = std::min(ink.left, x);
      ink.right = std::max(ink.right, x);
      ink.top = std::min(ink.top, y);
      ink.bottom = std::max(ink.bottom, y);
    }
  graphics::CloseGraph();
  return ink;
}

bool AllLit(const Shot& shot, const Ink& ink) {
  return std::all_of(ink.pixels.begin(), ink.pixels.end(),
                     [&](const auto& p) { return shot.Pixel(p.first, p.second) != 0; });
}

void ScriptedFrontEnd::Play(std::vector<Event> events) {
  events_ = std::move(events);
  next_ = 0;
  quietPolls_ = 0;
  dryPolls_ = 0;
  ranDry = false;
  shots.clear();
}

bool ScriptedFrontEnd::WaitForInput(int64_t timeoutMs) {
  clock_ += timeoutMs > 0 ? timeoutMs : 1;
  pc::VirtualPc& m = pc::Machine();
  // Like a real pointer, the hardware goes where the driver asked.
  if (m.pointer.warpRequested) {
    m.pointer.warpRequested = false;
    m.mouse.x = m.pointer.x;
    m.mouse.y = m.pointer.y;
  }
  if (++quietPolls_ < kPollsPerEvent) return false;
  quietPolls_ = 0;
  if (next_ == events_.size()) {
    if (++dryPolls_ == kDryPolls / kPollsPerEvent) {
      ranDry = true;
      m.mouse.buttons = 0;
      pc::PushKey({27, 0x01});
      return true;
    }
    return false;
  }
  const Event& e = events_[next_++];
  switch (e.kind) {
    case Event::Kind::Key:
      pc::PushKey(e.key);
      break;
    case Event::Kind::Move:
      m.mouse.x = e.x;
      m.mouse.y = e.y;
      break;
    case Event::Kind::Press:
      m.mouse.buttons |= e.buttons;
      break;
    case Event::Kind::Release:
      m.mouse.buttons &= static_cast<uint8_t>(~e.buttons);
      break;
    case Event::Kind::Capture: {
      Shot shot;
      shot.pixels = m.graphics.pixels;
      shot.width = m.graphics.width;
      shot.height = m.graphics.height;
      shot.version = m.graphics.version;
      shot.state = map::TheMap();
      shot.pointerX = m.pointer.x;
      shot.pointerY = m.pointer.y;
      shots.push_back(std::move(shot));
      return false;
    }
  }
  host::NoteInput();
  return true;
}

void MapTest::SetUp() {
  searchtest::StartMenu(searchtest::kEnglish);
  graphics::detail::ResetKernel();
  for (auto driver : {graphics::BuiltInDriver::Cga, graphics::BuiltInDriver::Herc, graphics::BuiltInDriver::EgaVga})
    ASSERT_GE(graphics::RegisterBGIdriver(driver), 0);
  for (auto font : {graphics::BuiltInFont::Litt, graphics::BuiltInFont::Trip}) ASSERT_GE(graphics::RegisterBGIfont(font), 0);
  settings::Current().AdapterName = "VGA";
  settings::Current().TextColour = 15;
  settings::Current().BackgroundColour = 0;
  devices::MousePresent = false;
  pc::Machine().mouse = pc::MouseHardware{};
  host::Install(&frontEnd_);
}

void MapTest::TearDown() {
  EXPECT_FALSE(frontEnd_.ranDry) << "the map kept waiting after the last event";
  graphics::CloseGraph();
  host::Install(nullptr);
  devices::MousePresent = false;
}

void MapTest::AttachMouse() {
  pc::Machine().mouse.attached = true;
  devices::MousePresent = true;
}

void MapTest::ShowMapAt(const std::string& locator, std::vector<Event> events) {
  searchtest::Type(panel::LocatorField, locator);
  frontEnd_.Play(std::move(events));
  map::ShowMap(map::kMapByLocator);
}

}  // namespace maptest
