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
class SilentFrontEnd final : public frontend::FrontEnd {
 public:
  bool Start() override { return true; }
  void Present() override {}
  bool WaitForInput(int64_t) override { return false; }
  int64_t NowMs() override { return 0; }
  void Stop() override {}
  frontend::GraphicsSupport Graphics() const override { return frontend::GraphicsSupport::All; }
};

void DrawTestPicture() {
  graph::SetBkColor(1);
  graph::ClearDevice();
  graph::SetColor(15);
  graph::Rectangle(0, 0, 639, 479);
  graph::SetLineStyle(graph::kDottedLn, 0, 1);
  for (int x = 80; x < 640; x += 80) graph::Line(x, 0, x, 479);
  graph::SetLineStyle(graph::kSolidLn, 0, 1);
  graph::SetColor(14);
  for (int i = 0; i <= 8; ++i) graph::Line(20, 460, 20 + i * 25, 260);
  graph::SetColor(10);
  for (int r = 10; r <= 70; r += 20) graph::Circle(540, 380, r);
  graph::SetColor(15);
  graph::SetTextStyle(graph::kTriplexFont, graph::kHorizDir, 4);
  graph::OutTextXY(20, 10, "Triplex 4: JN61FV 12\xF8" "05' Forl\x8D");
  graph::SetTextStyle(graph::kTriplexFont, graph::kHorizDir, 1);
  graph::OutTextXY(20, 45, "Triplex 1: JN61FV");
  graph::SetTextStyle(graph::kTriplexFont, graph::kHorizDir, 7);
  graph::OutTextXY(20, 60, "Size 7 gjpqy");
  graph::SetTextStyle(graph::kSmallFont, graph::kHorizDir, 5);
  graph::OutTextXY(20, 120, "Z:Zoom+  X:Zoom-  L:Loc.on/off  +:MinPop+  -:MinPop-  D:Dots on/off  Esc:exit");
  graph::SetTextStyle(graph::kSmallFont, graph::kHorizDir, 4);
  graph::OutTextXY(20, 140, "Small 4: ROMA  Milano  Napoli  Torino 0123456789");
  graph::SetUserCharSize(2, 3, 1, 1);
  graph::OutTextXY(20, 156, "Small 4 at 2/3 across: 12\xF8" "05'  44\xF8 01' 40''");
  graph::SetUserCharSize(2, 3, 2, 3);
  graph::OutTextXY(20, 172, "Small 4 at 2/3: SAN GIOVANNI IN PERSICETO");
  graph::SetTextStyle(graph::kDefaultFont, graph::kHorizDir, 1);
  graph::OutTextXY(20, 195, "BRUVEX v1.5  Km: bitmap font size 1 \x01\x02\x03 \xC9\xCD\xBB \xB0\xB1\xB2 \xE0\xE1\xF8");
  graph::SetTextStyle(graph::kDefaultFont, graph::kHorizDir, 2);
  graph::OutTextXY(20, 210, "Bitmap size 2");
  graph::SetColor(12);
  graph::SetTextStyle(graph::kSmallFont, graph::kHorizDir, 4);
  const char* label = "Text extents";
  const int x = 300, y = 300;
  graph::Rectangle(x - 1, y - 1, x + graph::TextWidth(label), y + graph::TextHeight(label));
  graph::SetColor(15);
  graph::OutTextXY(x, y, label);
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
  frontend::Install(&frontEnd);
  pc::ResetMachine();
  FillTextScreen();
  if (!snapshot::WritePngSnapshot(directory + "/text-screen.png")) return 1;
  graph::RegisterBGIdriver(graph::BuiltInDriver::EgaVga);
  graph::RegisterBGIfont(graph::BuiltInFont::Litt);
  graph::RegisterBGIfont(graph::BuiltInFont::Trip);
  int driver = graph::kVga, mode = graph::kVgaHi;
  graph::InitGraph(driver, mode, "");
  if (graph::GraphResult() != graph::kGrOk) return 1;
  DrawTestPicture();
  if (!snapshot::WritePngSnapshot(directory + "/graphics-test.png")) return 1;
  graph::CloseGraph();
  frontend::Install(nullptr);
  return 0;
}
