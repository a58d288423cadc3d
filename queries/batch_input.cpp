#include "queries/batch_input.h"

#include "text/utf8.h"
#include "text/windows_1252.h"

namespace queries {
namespace {

// The start of a line too long to answer, at most kShownOfTooLongLine
// characters; strict UTF-8 up to there, or else Windows-1252. A character
// the cut split in two counts as not read.
void ShowStart(const std::string& bytes, InputLine& line) {
  size_t end = 0;
  bool utf8 = true;
  for (size_t shown = 0; end < bytes.size() && shown < kShownOfTooLongLine; ++shown) {
    const text::Utf8Char c = text::DecodeUtf8(bytes, end);
    if (c.status == text::Utf8Status::Truncated) break;
    if (c.status == text::Utf8Status::Invalid) utf8 = false;
    end += c.length;
  }
  if (utf8) {
    line.text = bytes.substr(0, end);
  } else {
    line.encoding = LineEncoding::Windows1252;
    line.text = text::Windows1252ToUtf8(std::string_view(bytes).substr(0, kShownOfTooLongLine));
  }
  line.text += "\xE2\x80\xA6";  // an ellipsis: there was more
}

void Hand(LineSplitter& splitter, const LineVisit& visit) {
  std::string& bytes = splitter.pending;
  if (!bytes.empty() && bytes.back() == '\r') bytes.pop_back();
  InputLine line;
  line.tooLong = splitter.overflowed || bytes.size() > kLongestBatchLine;
  if (line.tooLong) {
    ShowStart(bytes, line);
  } else if (text::IsValidUtf8(bytes)) {
    line.text = std::move(bytes);
  } else {
    line.encoding = LineEncoding::Windows1252;
    line.text = text::Windows1252ToUtf8(bytes);
  }
  visit(line);
  bytes.clear();
  splitter.overflowed = false;
}

// Keeps what fits of a piece of the current line: one byte more than the
// longest line, so that a line of exactly that length followed by "\r" is
// still whole.
void Keep(LineSplitter& splitter, std::string_view piece) {
  constexpr size_t kHeld = kLongestBatchLine + 1;
  if (splitter.overflowed) return;
  const size_t room = kHeld - splitter.pending.size();
  if (piece.size() > room) {
    splitter.pending.append(piece.substr(0, room));
    splitter.overflowed = true;
    return;
  }
  splitter.pending.append(piece);
}

}  // namespace

void SplitLines(LineSplitter& splitter, std::string_view bytes, const LineVisit& visit) {
  size_t start = 0;
  for (size_t end; (end = bytes.find('\n', start)) != std::string_view::npos; start = end + 1) {
    Keep(splitter, bytes.substr(start, end - start));
    Hand(splitter, visit);
  }
  Keep(splitter, bytes.substr(start));
}

void EndLines(LineSplitter& splitter, const LineVisit& visit) {
  if (!splitter.pending.empty() || splitter.overflowed) Hand(splitter, visit);
}

}  // namespace queries
