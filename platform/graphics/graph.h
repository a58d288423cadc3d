// Graphics kernel: drivers and stroked fonts held in memory, drawing into
// the virtual PC's framebuffer.
#pragma once

#include <cstdint>
#include <string_view>

namespace graphics {

// Drivers and modes.
constexpr int kDetect = 0;
constexpr int kCga = 1;
constexpr int kEga = 3;
constexpr int kHercMono = 7;
constexpr int kVga = 9;
constexpr int kCgaHi = 4;       // 640 x 200, two colours
constexpr int kEgaHi = 1;       // 640 x 350, 16 colours
constexpr int kVgaHi = 2;       // 640 x 480, 16 colours
constexpr int kHercMonoHi = 0;  // 720 x 348, monochrome

// Result codes.
constexpr int kGrOk = 0;
constexpr int kGrNoInitGraph = -1;
constexpr int kGrNotDetected = -2;
constexpr int kGrFileNotFound = -3;  // the driver was not registered
constexpr int kGrInvalidDriver = -4;
constexpr int kGrFontNotFound = -8;  // the stroked font was not registered
constexpr int kGrInvalidMode = -10;
constexpr int kGrError = -11;
constexpr int kGrInvalidFont = -13;

// Fonts and styles.
constexpr int kDefaultFont = 0;  // 8 x 8 bitmap
constexpr int kTriplexFont = 1;
constexpr int kSmallFont = 2;
constexpr int kHorizDir = 0;
constexpr int kSolidLn = 0;
constexpr int kDottedLn = 1;
constexpr int kUserCharSize = 0;

// The drivers and fonts held in memory, for registration.
enum class BuiltInDriver : uint8_t { Cga, Herc, EgaVga };
enum class BuiltInFont : uint8_t { Litt, Trip };
// A negative result means failure.
int RegisterBGIdriver(BuiltInDriver driver);
int RegisterBGIfont(BuiltInFont font);

void InitGraph(int& driver, int& mode, std::string_view path);
int GraphResult();  // the last result; reading it resets it to kGrOk
const char* GraphErrorMsg(int code);
void CloseGraph();  // back to the text mode, the text screen as it was

int GetMaxX();
int GetMaxY();
void SetColor(int colour);
void SetBkColor(int colour);
void ClearDevice();
void Rectangle(int x1, int y1, int x2, int y2);
void Line(int x1, int y1, int x2, int y2);
void MoveTo(int x, int y);
void LineTo(int x, int y);
void Circle(int x, int y, int radius);
void PutPixel(int x, int y, int colour);
void SetLineStyle(int style, unsigned pattern, int thickness);
void SetTextStyle(int font, int direction, int size);
void SetUserCharSize(int multX, int divX, int multY, int divY);
int TextWidth(std::string_view cp437);
int TextHeight(std::string_view cp437);
void OutTextXY(int x, int y, std::string_view cp437);

// The smallest rectangle holding every pixel OutTextXY (0, 0, text) sets in
// the current text style, ignoring the screen's edges (inclusive bounds);
// empty for a text that sets none (blanks).
struct InkBox {
  bool empty = true;
  int left = 0, top = 0, right = 0, bottom = 0;
};
InkBox TextInkBox(std::string_view cp437);

}  // namespace graphics
