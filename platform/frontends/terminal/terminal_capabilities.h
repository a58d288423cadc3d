// What the terminal tells about itself in answer to the start-up queries,
// and the pixel geometry of its cells derived from that.
#pragma once

#include "platform/frontends/terminal/terminal_reply.h"

namespace terminal {

// Asked at start-up. Every terminal answers the device attributes, and
// answers in order, so their reply marks the end of the others.
inline constexpr char kCapabilityQueries[] =
    "\x1b[16t"          // cell size in pixels
    "\x1b[14t"          // text area in pixels
    "\x1b[?2;1;0S"      // largest image
    "\x1b[c";           // primary device attributes
// Asked when the program takes the mouse (never with /NM): is there a
// pixel mouse (SGR-Pixels)? The answer counts whenever it comes.
inline constexpr char kPointerQuery[] = "\x1b[?1016$p";
inline constexpr char kGraphicsGeometryQuery[] = "\x1b[?2;1;0S";

inline constexpr int kSgrPixelsMode = 1016;

struct CellGeometry {
  int width = 0;
  int height = 0;
};

// Assumed when the terminal tells nothing of its pixels.
inline constexpr CellGeometry kFallbackCell = {10, 20};

// Sizes a terminal tells are taken only within these bounds, whatever it
// says: a cell of more pixels than kLargestCell across or down is not
// believed (the next source of the size serves instead), and no image is
// ever larger than kLargestImageSide either way.
inline constexpr int kLargestCell = 256;
inline constexpr int kLargestImageSide = 8192;

struct TerminalCapabilities {
  bool answered = false;  // the device attributes arrived
  bool sixel = false;
  bool pixelMouse = false;
  CellGeometry reportedCell;  // 0 when not reported
  int maxImageWidth = 0;      // 0 when not reported
  int maxImageHeight = 0;
};

// Takes one reply into caps; columns and rows are the terminal's size in
// cells now (a text-area size is turned into a cell size).
void NoteReply(const TerminalReply& reply, int columns, int rows, TerminalCapabilities& caps);

// The cell size: as reported, else from the window size the kernel knows
// (wsXPixels, wsYPixels of the terminal's columns x rows), else the fallback.
CellGeometry CellGeometryOf(const TerminalCapabilities& caps, int columns, int rows, int wsXPixels,
                            int wsYPixels);

}  // namespace terminal
