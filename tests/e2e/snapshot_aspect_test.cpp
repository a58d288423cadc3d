// --snap-aspect: PNG snapshots at the monitor's 4:3 on every adapter, the
// text screen too; without it, at the adapter's own pixels.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "tests/e2e/run_bruvex.h"

namespace {

namespace fs = std::filesystem;

struct PngSize {
  int width = 0, height = 0;
};

PngSize SizeOf(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  const std::vector<unsigned char> bytes{std::istreambuf_iterator<char>(in), {}};
  if (bytes.size() < 24) return {};
  auto word = [&](size_t at) { return bytes[at] << 24 | bytes[at + 1] << 16 | bytes[at + 2] << 8 | bytes[at + 3]; };
  return {word(16), word(20)};
}

struct AspectCase {
  const char* adapter;
  bool map;  // the map, else the menu's text screen
  PngSize native, fourByThree;
};

class SnapAspect : public testing::TestWithParam<AspectCase> {};

TEST_P(SnapAspect, PicturesAreFourByThreeOnlyWhenAsked) {
  const AspectCase& c = GetParam();
  const fs::path folder = fs::temp_directory_path() / ("bruvex-aspect-" + std::to_string(::getpid()));
  fs::create_directories(folder);
  for (const bool aspect : {false, true}) {
    const fs::path png = folder / (std::string(aspect ? "square-" : "native-") + (c.adapter + 1) + ".png");
    std::vector<std::string> words = {c.adapter};
    if (aspect) words.push_back("--snap-aspect");
    const std::string keys = c.map ? "Tab \"JN61FV\" F10 snap:" + png.string() + " Esc Esc" : "snap:" + png.string() + " Esc";
    const e2e::Run run = e2e::RunKeys(keys, words);
    ASSERT_EQ(run.exitCode, 0) << run.errors;
    const PngSize size = SizeOf(png);
    const PngSize expected = aspect ? c.fourByThree : c.native;
    EXPECT_EQ(size.width, expected.width) << c.adapter << (aspect ? " at 4:3" : "");
    EXPECT_EQ(size.height, expected.height) << c.adapter << (aspect ? " at 4:3" : "");
  }
  fs::remove_all(folder);
}

void PrintTo(const AspectCase& c, std::ostream* out) { *out << c.adapter + 1 << (c.map ? " map" : " text"); }

INSTANTIATE_TEST_SUITE_P(EveryAdapter, SnapAspect,
                         testing::Values(AspectCase{"/C", true, {640, 200}, {640, 480}},
                                         AspectCase{"/E", true, {640, 350}, {640, 480}},
                                         AspectCase{"/H", true, {720, 348}, {720, 540}},
                                         AspectCase{"/V", true, {640, 480}, {640, 480}},
                                         AspectCase{"/V", false, {640, 400}, {640, 480}}),
                         [](const testing::TestParamInfo<AspectCase>& info) {
                           return std::string(info.param.adapter + 1) + (info.param.map ? "_map" : "_text");
                         });

}  // namespace
