#include "logbook/awards_picture.h"

#include <cmath>
#include <vector>

#include "geography/areas/areas_geometry.h"
#include "platform/cp437/cp437.h"
#include "platform/graphics/graph.h"
#include "platform/host/host.h"
#include "settings/logbook_texts.h"
#include "settings/settings.h"

namespace logbook {
namespace {

constexpr double kPi = 3.14159265358979323846;
// Italy with its islands, Lampedusa and the Alps included.
constexpr double kWest = 6.5, kEast = 18.7, kSouth = 35.3, kNorth = 47.2;

double Mercator(double latitude) { return std::log(std::tan(kPi / 4 + latitude * kPi / 360)); }

void ChooseAdapter(const std::string& name, int& driver, int& mode) {
  driver = graphics::kVga;
  mode = graphics::kVgaHi;
  if (name == "CGA") {
    driver = graphics::kCga;
    mode = graphics::kCgaHi;
  } else if (name == "EGA") {
    driver = graphics::kEga;
    mode = graphics::kEgaHi;
  } else if (name == "HERCULES") {
    driver = graphics::kHercMono;
    mode = graphics::kHercMonoHi;
  }
}

// The picture is drawn in memory for its file: a front end that shows
// nothing and takes no input, with every adapter.
class PictureFrontEnd : public host::FrontEnd {
 public:
  bool Start() override { return true; }
  void Present() override {}
  bool WaitForInput(int64_t) override { return false; }
  int64_t NowMs() override { return 0; }
  void Stop() override {}
  host::GraphicsSupport Graphics() const override { return host::GraphicsSupport::All; }
};

enum class Fill : uint8_t { Sea, Abroad, Land, Worked, Confirmed };

struct Pixel {
  Fill fill = Fill::Sea;
  uint16_t province = 0xFFFF;  // today's, in the area file
};

// The colour of a fill; on two colours a pattern of the pixel's place.
int ColourOf(Fill fill, bool twoColours, int x, int y) {
  if (!twoColours) {
    switch (fill) {
      case Fill::Sea:
        return kSeaColour;
      case Fill::Abroad:
        return kAbroadColour;
      case Fill::Land:
        return kLandColour;
      case Fill::Worked:
        return kWorkedColour;
      case Fill::Confirmed:
        return kConfirmedColour;
    }
  }
  switch (fill) {
    case Fill::Sea:
      return 0;
    case Fill::Abroad:
      return (x % 8 == 0 && y % 8 == 0) ? 1 : 0;
    case Fill::Land:
      return (x % 4 == 0 && y % 2 == 0) ? 1 : 0;
    case Fill::Worked:
      return (x + y) % 2 == 0 ? 1 : 0;
    case Fill::Confirmed:
      return 1;
  }
  return 0;
}

std::vector<Pixel> Regions(areas::AreaReader& reader, const PictureFrame& frame, const AwardTally& tally,
                           bool squares) {
  std::vector<Pixel> pixels(static_cast<size_t>(frame.width) * frame.height);
  const areas::AreaIndex& index = reader.index;
  std::vector<Fill> fillOfProvince(index.provinces.size(), Fill::Land);
  for (size_t p = 0; p < index.provinces.size() && !squares; ++p) {
    const auto found = tally.provinces.find(index.provinces[p].code);
    if (found == tally.provinces.end() || !found->second.worked) continue;
    fillOfProvince[p] = found->second.confirmed ? Fill::Confirmed : Fill::Worked;
  }
  std::string fault;
  for (int y = 0; y < frame.height; ++y) {
    const double mercator = frame.north - (y + 0.5) * frame.pixelAspect / frame.scale;
    const double latitude = std::atan(std::sinh(mercator)) * 180 / kPi;
    for (int x = 0; x < frame.width; ++x) {
      const double longitude = frame.west + (x + 0.5) / frame.scale * 180 / kPi;
      Pixel& pixel = pixels[static_cast<size_t>(y) * frame.width + x];
      areas::Place place;
      if (!areas::geometry::LocateFine(reader, areas::geometry::DegreesToFine(latitude, longitude), place, fault)) {
        continue;
      }
      if (place.kind == areas::PlaceKind::Abroad) pixel.fill = Fill::Abroad;
      if (place.kind != areas::PlaceKind::Comune) continue;
      pixel.province = index.comuni[place.comune].province;
      pixel.fill = fillOfProvince[pixel.province];
    }
  }
  return pixels;
}

void ShadeSquares(const PictureFrame& frame, const AwardTally& tally, bool twoColours) {
  for (const std::string& square : tally.squares) {
    const std::optional<geo::LocatorCell> cell = geo::ReadLocator(square);
    if (!cell) continue;
    int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    PixelOf(frame, (cell->southSeconds + cell->heightSeconds) / 3600, cell->westSeconds / 3600, x1, y1);
    PixelOf(frame, cell->southSeconds / 3600, (cell->westSeconds + cell->widthSeconds) / 3600, x2, y2);
    // A square of a few pixels is filled whole, to be seen at all.
    const bool small = x2 - x1 < 8;
    for (int y = std::max(y1, 0); y < std::min(std::max(y2, y1 + 1), frame.height); ++y) {
      for (int x = std::max(x1, 0); x < std::min(std::max(x2, x1 + 1), frame.width); ++x) {
        if (!small && (x + y) % 2 != 0) continue;
        graphics::PutPixel(x, y, twoColours ? 1 : kSquareColour);
      }
    }
  }
}

void Legend(const PictureFrame& frame, const AwardTally& tally, bool squares, bool twoColours) {
  struct Line {
    Fill fill;
    std::string text;
  };
  std::vector<Line> lines;
  if (squares) {
    lines.push_back({Fill::Worked, settings::LogPhrase(settings::LogSay::AwardLegendSquares,
                                                        std::to_string(tally.squares.size()))});
  } else {
    lines.push_back({Fill::Worked, settings::LogPhrase(settings::LogSay::AwardLegendWorked,
                                                        std::to_string(WorkedInForce(tally, false)))});
    lines.push_back({Fill::Confirmed, settings::LogPhrase(settings::LogSay::AwardLegendConfirmed,
                                                           std::to_string(WorkedInForce(tally, true)))});
  }
  const int lineHeight = 12;
  const int left = 8;
  int top = frame.height - 8 - lineHeight * static_cast<int>(lines.size());
  graphics::SetTextStyle(graphics::kDefaultFont, graphics::kHorizDir, 1);
  for (const Line& line : lines) {
    for (int y = top; y < top + 8; ++y) {
      for (int x = left; x < left + 16; ++x) {
        const int colour = squares ? ((x + y) % 2 == 0 ? (twoColours ? 1 : kSquareColour) : (twoColours ? 0 : kLandColour))
                                   : ColourOf(line.fill, twoColours, x, y);
        graphics::PutPixel(x, y, colour);
      }
    }
    graphics::SetColor(twoColours ? 1 : 15);
    graphics::OutTextXY(left + 24, top, cp437::FromUtf8(line.text));
    top += lineHeight;
  }
}

}  // namespace

PictureFrame FrameOf(int width, int height) {
  PictureFrame frame;
  frame.width = width;
  frame.height = height;
  // A 4:3 screen shows the whole frame: a pixel is (3/4 width)/height tall.
  frame.pixelAspect = 0.75 * width / height;
  const double wide = (kEast - kWest) * kPi / 180;
  const double tall = Mercator(kNorth) - Mercator(kSouth);
  frame.scale = std::min(width / wide, height * frame.pixelAspect / tall);
  // Centred both ways.
  frame.west = kWest - (width / frame.scale - wide) / 2 * 180 / kPi;
  frame.north = Mercator(kNorth) + (height * frame.pixelAspect / frame.scale - tall) / 2;
  return frame;
}

void PixelOf(const PictureFrame& frame, double latitude, double longitude, int& x, int& y) {
  x = static_cast<int>(std::lround((longitude - frame.west) * kPi / 180 * frame.scale));
  y = static_cast<int>(std::lround((frame.north - Mercator(latitude)) * frame.scale / frame.pixelAspect));
}

bool DrawAwards(areas::AreaReader& reader, const AwardTally& tally, bool squares, std::string& reason) {
  static PictureFrontEnd picture;
  if (host::Current() == nullptr) host::Install(&picture);
  graphics::RegisterBGIdriver(graphics::BuiltInDriver::Cga);
  graphics::RegisterBGIdriver(graphics::BuiltInDriver::Herc);
  graphics::RegisterBGIdriver(graphics::BuiltInDriver::EgaVga);
  int driver = 0, mode = 0;
  ChooseAdapter(settings::Current().AdapterName, driver, mode);
  graphics::InitGraph(driver, mode, "");
  if (const int result = graphics::GraphResult(); result != graphics::kGrOk) {
    reason = graphics::GraphErrorMsg(result);
    return false;
  }
  const PictureFrame frame = FrameOf(graphics::GetMaxX() + 1, graphics::GetMaxY() + 1);
  const bool twoColours = driver == graphics::kCga || driver == graphics::kHercMono;
  const std::vector<Pixel> pixels = Regions(reader, frame, tally, squares);
  for (int y = 0; y < frame.height; ++y) {
    for (int x = 0; x < frame.width; ++x) {
      const Pixel& pixel = pixels[static_cast<size_t>(y) * frame.width + x];
      // An outline where the province (or land and water) changes to the right or below.
      const Pixel* right = x + 1 < frame.width ? &pixel + 1 : nullptr;
      const Pixel* below = y + 1 < frame.height ? &pixel + frame.width : nullptr;
      const bool land = pixel.province != 0xFFFF;
      bool outline = false;
      for (const Pixel* other : {right, below}) {
        if (other != nullptr && other->province != pixel.province && (land || other->province != 0xFFFF)) outline = true;
      }
      int colour = ColourOf(pixel.fill, twoColours, x, y);
      if (outline) colour = twoColours ? 1 - (colour & 1) : kOutlineColour;
      if (outline && twoColours && pixel.fill == Fill::Sea) colour = 1;
      graphics::PutPixel(x, y, colour);
    }
  }
  if (squares) ShadeSquares(frame, tally, twoColours);
  Legend(frame, tally, squares, twoColours);
  return true;
}

}  // namespace logbook
