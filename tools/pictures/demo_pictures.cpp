// Draws the pictures of docs/: a test drawing on the VGA and a text screen.
//   demo_pictures OUTPUT_DIRECTORY
#include <cstdint>
#include <cstdio>
#include <string>

#include "platform/host/host.h"
#include "platform/frontends/snapshot/png_snapshot.h"
#include "platform/graphics/graph.h"
#include "platform/pc/virtual_pc.h"

namespace {

// Shows nothing; the pictures are the snapshots.
class SilentFrontEnd final : public host::FrontEnd {
 public:
  bool Start() override { return true; }
  void Present() override {}
  bool WaitForInput(int64_t) override { return false; }
  int64_t NowMs() override { return 0; }
  void Stop() override {}
  host::GraphicsSupport Graphics() const override { return host::GraphicsSupport::All; }
};

void DrawTestPicture() {
  graphics::SetBkColor(1);
  graphics::ClearDevice();
  graphics::SetColor(15);
  graphics::Rectangle(0, 0, 639, 479);
  graphics::SetLineStyle(graphics::kDottedLn, 0, 1);
  for (int x = 80; x < 640; x += 80) graphics::Line(x, 0, x, 479);
  graphics::SetLineStyle(graphics::kSolidLn, 0, 1);
  graphics::SetColor(14);
  for (int i = 0; i <= 8; ++i) graphics::Line(20, 460, 20 + i * 25, 260);
  graphics::SetColor(10);
  for (int r = 10; r <= 70; r += 20) graphics::Circle(540, 380, r);
  graphics::SetColor(15);
  graphics::SetTextStyle(graphics::kTriplexFont, graphics::kHorizDir, 4);
  graphics::OutTextXY(20, 10, "Triplex 4: JN61FV 12\xF8" "05' Forl\x8D");
  graphics::SetTextStyle(graphics::kTriplexFont, graphics::kHorizDir, 1);
  graphics::OutTextXY(20, 45, "Triplex 1: JN61FV");
  graphics::SetTextStyle(graphics::kTriplexFont, graphics::kHorizDir, 7);
  graphics::OutTextXY(20, 60, "Size 7 gjpqy");
  graphics::SetTextStyle(graphics::kSmallFont, graphics::kHorizDir, 5);
  graphics::OutTextXY(20, 120, "Z:Zoom+  X:Zoom-  L:Loc.on/off  +:MinPop+  -:MinPop-  D:Dots on/off  Esc:exit");
  graphics::SetTextStyle(graphics::kSmallFont, graphics::kHorizDir, 4);
  graphics::OutTextXY(20, 140, "Small 4: ROMA  Milano  Napoli  Torino 0123456789");
  graphics::SetUserCharSize(2, 3, 1, 1);
  graphics::OutTextXY(20, 156, "Small 4 at 2/3 across: 12\xF8" "05'  44\xF8 01' 40''");
  graphics::SetUserCharSize(2, 3, 2, 3);
  graphics::OutTextXY(20, 172, "Small 4 at 2/3: SAN GIOVANNI IN PERSICETO");
  graphics::SetTextStyle(graphics::kDefaultFont, graphics::kHorizDir, 1);
  graphics::OutTextXY(20, 195, "BRUVEX v1.5  Km: bitmap font size 1 \x01\x02\x03 \xC9\xCD\xBB \xB0\xB1\xB2 \xE0\xE1\xF8");
  graphics::SetTextStyle(graphics::kDefaultFont, graphics::kHorizDir, 2);
  graphics::OutTextXY(20, 210, "Bitmap size 2");
  graphics::SetColor(12);
  graphics::SetTextStyle(graphics::kSmallFont, graphics::kHorizDir, 4);
  const char* label = "Text extents";
  const int x = 300, y = 300;
  graphics::Rectangle(x - 1, y - 1, x + graphics::TextWidth(label), y + graphics::TextHeight(label));
  graphics::SetColor(15);
  graphics::OutTextXY(x, y, label);
}

void FillTextScreen() {
  pc::VirtualPc& m = pc::Machine();
  const char* title = " Bruvex text screen: the 8x16 code page 437 font and the sixteen colours ";
  for (int i = 0; title[i] != '\0'; ++i) m.text[0][i] = {static_cast<uint8_t>(title[i]), 0x1F};
  for (int c = 0; c < 256; ++c) m.text[2 + c / 32][4 + (c % 32) * 2] = {static_cast<uint8_t>(c), 0x0F};
  for (int colour = 0; colour < 16; ++colour)
    for (int i = 0; i < 4; ++i) m.text[12 + colour / 8][4 + (colour % 8) * 6 + i] = {0xDB, static_cast<uint8_t>(colour)};
  const char* blink = "blinking text is shown on";
  for (int i = 0; blink[i] != '\0'; ++i) m.text[15][4 + i] = {static_cast<uint8_t>(blink[i]), 0xCE};
  m.cursorColumn = 30;
  m.cursorRow = 15;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: demo_pictures OUTPUT_DIRECTORY\n");
    return 2;
  }
  const std::string directory = argv[1];
  SilentFrontEnd frontEnd;
  host::Install(&frontEnd);
  pc::ResetMachine();
  FillTextScreen();
  std::string reason;
  if (!snapshot::WritePngSnapshot(directory + "/text-screen.png", {}, reason)) return 1;
  graphics::RegisterBGIdriver(graphics::BuiltInDriver::EgaVga);
  graphics::RegisterBGIfont(graphics::BuiltInFont::Litt);
  graphics::RegisterBGIfont(graphics::BuiltInFont::Trip);
  int driver = graphics::kVga, mode = graphics::kVgaHi;
  graphics::InitGraph(driver, mode, "");
  if (graphics::GraphResult() != graphics::kGrOk) return 1;
  DrawTestPicture();
  if (!snapshot::WritePngSnapshot(directory + "/graphics-test.png", {}, reason)) return 1;
  graphics::CloseGraph();
  host::Install(nullptr);
  return 0;
}
