#include "map/label_placement.h"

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

bool MoreImportant(const LabelCandidate& a, const LabelCandidate& b) {
  const int rankA = RankOf(a.kind), rankB = RankOf(b.kind);
  if (rankA != rankB) return rankA < rankB;
  const uint16_t valueA = ShownValue(a.value), valueB = ShownValue(b.value);
  if (valueA != valueB) return valueA > valueB;
  return a.order < b.order;
}

bool IsLocality(uint8_t kind) { return kind >= 6 && kind <= 8; }

void ClearSpace(LabelSpace& space, const MapFrame& frame) {
  // The frame's lines lie one pixel outside the map's area.
  space.inside = {frame.left, frame.top, frame.left + frame.width, frame.top + frame.height};
  space.taken.clear();
}

bool Overlap(const LabelBox& a, const LabelBox& b) {
  return a.left <= b.right && b.left <= a.right && a.top <= b.bottom && b.top <= a.bottom;
}

bool IsFree(const LabelSpace& space, const LabelBox& box) {
  const LabelBox margin{box.left - 1, box.top - 1, box.right + 1, box.bottom + 1};
  const LabelBox& in = space.inside;
  if (margin.left < in.left || margin.top < in.top || margin.right > in.right || margin.bottom > in.bottom)
    return false;
  for (const LabelBox& taken : space.taken)
    if (Overlap(margin, taken)) return false;
  return true;
}

void Take(LabelSpace& space, const LabelBox& box) { space.taken.push_back(box); }

}  // namespace map
