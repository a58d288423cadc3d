#include <gtest/gtest.h>

#include "geography/areas/areas.h"
#include "logbook/awards_picture.h"
#include "platform/graphics/graph.h"
#include "platform/pc/virtual_pc.h"
#include "settings/settings.h"

namespace {

int PixelAt(const logbook::PictureFrame& frame, double latitude, double longitude) {
  int x = 0, y = 0;
  logbook::PixelOf(frame, latitude, longitude, x, y);
  const pc::GraphicsScreen& screen = pc::Machine().graphics;
  return screen.pixels[static_cast<size_t>(y) * screen.width + x];
}

TEST(AwardsPicture, FillsTheWorkedAndConfirmedProvincesAtTheirPlaces) {
  areas::ResetAreas(std::string(BRUVEX_REAL_DATA_DIR) + "/bruvex.are");
  ASSERT_EQ(areas::OpenAreas(), areas::Availability::Ready);
  logbook::AwardTally tally;
  tally.provinces["RM"].worked = tally.provinces["RM"].confirmed = true;
  tally.provinces["MI"].worked = true;
  settings::Current().AdapterName = "VGA";
  std::string reason;
  ASSERT_TRUE(logbook::DrawAwards(*areas::Areas(), tally, false, reason)) << reason;
  const logbook::PictureFrame frame = logbook::FrameOf(graphics::GetMaxX() + 1, graphics::GetMaxY() + 1);
  EXPECT_EQ(PixelAt(frame, 41.75, 12.55), logbook::kConfirmedColour);  // Roma's south-east
  EXPECT_EQ(PixelAt(frame, 45.40, 9.10), logbook::kWorkedColour);      // south of Milano
  EXPECT_EQ(PixelAt(frame, 40.85, 14.35), logbook::kLandColour);       // Napoli
  EXPECT_EQ(PixelAt(frame, 39.5, 12.0), logbook::kSeaColour);          // the Tyrrhenian
  graphics::CloseGraph();
  areas::ResetAreas();
}

TEST(AwardsPicture, ItalyKeepsItsShapeOnEveryScreen) {
  // A degree of latitude at 42N against one of longitude, as a 4:3 screen shows them.
  for (const auto& [width, height] : {std::pair{640, 480}, {640, 350}, {640, 200}, {720, 348}}) {
    const logbook::PictureFrame frame = logbook::FrameOf(width, height);
    int x1, y1, x2, y2, x3, y3;
    logbook::PixelOf(frame, 42.0, 12.0, x1, y1);
    logbook::PixelOf(frame, 42.0, 13.0, x2, y2);
    logbook::PixelOf(frame, 43.0, 12.0, x3, y3);
    const double shownWide = (x2 - x1) / (width / 4.0);
    const double shownTall = (y1 - y3) / (height / 3.0);
    EXPECT_NEAR(shownTall / shownWide, 1 / 0.7431, 0.06) << width << "x" << height;  // 1/cos 42
    EXPECT_GE(x1, 0);
    EXPECT_LT(x2, width);
  }
}

}  // namespace
