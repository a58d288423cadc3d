#include "map/label_placement.h"

#include <algorithm>

namespace map {
namespace {

int RankOf(uint8_t kind) {
  switch (kind) {
    case 1:
    case 2:
    case 9:
      return 0;  // towns, by population
    case 3:
      return 1;  // lakes and islands, by area
    case 4:
    case 5:
      return 2;  // peaks and passes, by altitude
    case 6:
    case 7:
    case 8:
      return 3;  // localities, which carry no value
    default:
      return 4;
  }
}

uint16_t ShownValue(uint16_t value) { return value == 0 ? 200 : value; }

}  // namespace

uint64_t ImportanceOf(uint8_t kind, uint16_t value, uint32_t order) {
  const uint64_t fewer = 0xFFFFu - ShownValue(value);
  return uint64_t(RankOf(kind)) << 48 | fewer << 32 | order;
}

bool MoreImportant(const LabelCandidate& a, const LabelCandidate& b) { return a.importance < b.importance; }

bool IsLocality(uint8_t kind) { return kind >= 6 && kind <= 8; }

void ClearSpace(LabelSpace& space, const MapFrame& frame, int screenWidth, int screenHeight) {
  // The frame's lines lie one pixel outside the map's area.
  space.inside = {frame.left, frame.top, frame.left + frame.width, frame.top + frame.height};
  space.width = screenWidth;
  space.height = screenHeight;
  space.wordsPerRow = (screenWidth + 63) / 64;
  space.taken.assign(size_t(space.wordsPerRow) * size_t(std::max(screenHeight, 0)), 0);
}

namespace {

// The bits of columns from..to (inclusive) within one word of a row.
uint64_t ColumnBits(int from, int to) {
  const int low = from % 64, high = to % 64;
  const uint64_t upTo = high == 63 ? ~uint64_t{0} : (uint64_t{1} << (high + 1)) - 1;
  return upTo & ~((uint64_t{1} << low) - 1);
}

// Calls visit(word, bits) for every word the box covers on the screen.
template <typename Visit>
bool EachWord(const LabelSpace& space, LabelBox box, Visit visit) {
  box.left = std::max(box.left, 0);
  box.top = std::max(box.top, 0);
  box.right = std::min(box.right, space.width - 1);
  box.bottom = std::min(box.bottom, space.height - 1);
  if (box.left > box.right || box.top > box.bottom) return true;
  for (int y = box.top; y <= box.bottom; ++y) {
    const size_t row = size_t(y) * size_t(space.wordsPerRow);
    for (int w = box.left / 64; w <= box.right / 64; ++w) {
      const int from = std::max(box.left, w * 64), to = std::min(box.right, w * 64 + 63);
      if (!visit(row + size_t(w), ColumnBits(from, to))) return false;
    }
  }
  return true;
}

}  // namespace

bool IsFree(const LabelSpace& space, const LabelBox& box) {
  const LabelBox margin{box.left - 1, box.top - 1, box.right + 1, box.bottom + 1};
  const LabelBox& in = space.inside;
  if (margin.left < in.left || margin.top < in.top || margin.right > in.right || margin.bottom > in.bottom)
    return false;
  return EachWord(space, margin, [&](size_t word, uint64_t bits) { return (space.taken[word] & bits) == 0; });
}

void Take(LabelSpace& space, const LabelBox& box) {
  EachWord(space, box, [&](size_t word, uint64_t bits) {
    space.taken[word] |= bits;
    return true;
  });
}

}  // namespace map
