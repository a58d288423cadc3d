#include "platform/frontends/terminal/terminal_capabilities.h"

#include <algorithm>
#include <cstdint>

namespace terminal {
namespace {

bool PlausibleCell(int64_t width, int64_t height) {
  return width >= 1 && height >= 1 && width <= kLargestCell && height <= kLargestCell;
}

}  // namespace

void NoteReply(const TerminalReply& reply, int columns, int rows, TerminalCapabilities& caps) {
  switch (reply.kind) {
    case TerminalReply::Kind::DeviceAttributes:
      caps.answered = true;
      caps.sixel = reply.sixel;
      break;
    case TerminalReply::Kind::CellSize:
      if (PlausibleCell(reply.width, reply.height)) caps.reportedCell = {reply.width, reply.height};
      break;
    case TerminalReply::Kind::TextAreaSize:
      // A cell size reported directly is more precise than a division.
      if (caps.reportedCell.width == 0 && columns > 0 && rows > 0 &&
          PlausibleCell(reply.width / columns, reply.height / rows)) {
        caps.reportedCell = {reply.width / columns, reply.height / rows};
      }
      break;
    case TerminalReply::Kind::ModeState:
      // 0 means the terminal does not know the mode.
      if (reply.mode == kSgrPixelsMode) caps.pixelMouse = reply.state != 0;
      break;
    case TerminalReply::Kind::GraphicsGeometry:
      if (reply.width > 0 && reply.height > 0) {
        caps.maxImageWidth = std::min(reply.width, kLargestImageSide);
        caps.maxImageHeight = std::min(reply.height, kLargestImageSide);
      }
      break;
  }
}

CellGeometry CellGeometryOf(const TerminalCapabilities& caps, int columns, int rows, int wsXPixels,
                            int wsYPixels) {
  if (PlausibleCell(caps.reportedCell.width, caps.reportedCell.height)) return caps.reportedCell;
  if (columns > 0 && rows > 0 && PlausibleCell(wsXPixels / columns, wsYPixels / rows)) {
    return {wsXPixels / columns, wsYPixels / rows};
  }
  return kFallbackCell;
}

}  // namespace terminal
