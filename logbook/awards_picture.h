// The awards as a picture: Italy at its true shape (Mercator, scaled to the
// adapter's pixels as a 4:3 screen shows them) with today's provinces'
// outlines from the area file, the provinces worked and confirmed filled
// in two colours, and a legend; or the grid squares worked shaded over it.
#pragma once

#include <string>

#include "geography/areas/areas.h"
#include "logbook/awards.h"

namespace logbook {

struct PictureFrame {
  int width = 0, height = 0;
  double pixelAspect = 1;  // a pixel's height over its width on a 4:3 screen
  double scale = 0;        // pixels a radian of longitude
  double west = 0, north = 0;  // degrees; north as a Mercator ordinate (radians)
};
// The frame of Italy on a screen of that many pixels.
PictureFrame FrameOf(int width, int height);
// Where a point falls in it.
void PixelOf(const PictureFrame& frame, double latitude, double longitude, int& x, int& y);

// Draws into the graphics mode of the session's adapter (/C /E /H /V, VGA
// by default); false with the reason when graphics cannot start.
bool DrawAwards(areas::AreaReader& reader, const AwardTally& tally, bool squares, std::string& reason);

// The colours the picture uses on 16 colours.
constexpr int kSeaColour = 1;
constexpr int kAbroadColour = 8;
constexpr int kLandColour = 7;
constexpr int kWorkedColour = 14;
constexpr int kConfirmedColour = 10;
constexpr int kOutlineColour = 0;
constexpr int kSquareColour = 13;

}  // namespace logbook
