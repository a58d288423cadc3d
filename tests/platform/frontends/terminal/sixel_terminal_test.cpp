// Runs the real program on a pseudo-terminal and plays a sixel terminal
// (a VT340 of 100 x 40 cells of 6 x 13 pixels) on the other side: answers
// its queries, reads the images it sends and reports mouse clicks.
#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>

#include "tests/platform/frontends/terminal/sixel_reader.h"

namespace {

namespace fs = std::filesystem;

// The build names the program and its data; a test without them does not
// compile, and one whose program or data are missing fails.
constexpr const char* kBinary = BRUVEX_BINARY;
constexpr const char* kDataDir = BRUVEX_BUILD_DIR;

constexpr char kQueriesEnd[] = "\x1b[c";
// Sent once the program takes the mouse.
constexpr char kPointerQuery[] = "\x1b[?1016$p";
constexpr char kMouseReportsOn[] = "\x1b[?1002h\x1b[?1006h";
constexpr char kDeviceAttributes[] = "\x1b[?63;1;2;4;6;9;15;16;22;28c";
constexpr char kPixelMouseKnown[] = "\x1b[?1016;2$y";
constexpr char kPixelMouseUnknown[] = "\x1b[?1016;0$y";
constexpr char kTabLocatorF10[] = "\tJN61FV\x1b[21~";

class SixelTerminal : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(fs::exists(kBinary)) << "the program is not built: " << kBinary;
    ASSERT_TRUE(fs::exists(fs::path(kDataDir) / "bruvex.xxx") && fs::exists(fs::path(kDataDir) / "bruvex.yyy"))
        << "the data files are not built in " << kDataDir;
  }

  void TearDown() override {
    if (pid_ > 0) {
      ::kill(pid_, SIGKILL);
      ::waitpid(pid_, nullptr, 0);
    }
    if (master_ >= 0) ::close(master_);
  }

  void Start(const char* extraWord = nullptr) {
    winsize size{};
    size.ws_col = 100;
    size.ws_row = 40;
    size.ws_xpixel = 604;  // xterm counts its border of 2 pixels in
    size.ws_ypixel = 524;
    pid_ = ::forkpty(&master_, nullptr, nullptr, &size);
    ASSERT_GE(pid_, 0);
    if (pid_ == 0) {
      if (::chdir(kDataDir) != 0) ::_exit(126);
      ::setenv("TERM", "xterm", 1);
      ::unsetenv("COLORTERM");
      ::execl(kBinary, kBinary, "--terminal", extraWord, static_cast<char*>(nullptr));
      ::_exit(127);
    }
  }

  void Send(const std::string& bytes) {
    ASSERT_EQ(::write(master_, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
  }

  // Reads what the program writes until the predicate holds. The bound
  // only keeps a broken program from hanging the test.
  template <typename Predicate>
  bool ReadUntil(Predicate done) {
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!done(output_)) {
      if (std::chrono::steady_clock::now() > giveUp) return false;
      pollfd fd = {master_, POLLIN, 0};
      if (::poll(&fd, 1, 100) <= 0) continue;
      char buffer[65536];
      const ssize_t got = ::read(master_, buffer, sizeof buffer);
      if (got <= 0) return done(output_);
      output_.append(buffer, static_cast<size_t>(got));
    }
    return true;
  }
  bool ReadUntilText(const std::string& text, size_t from = 0) {
    return ReadUntil([&](const std::string& out) { return out.find(text, from) != std::string::npos; });
  }
  // Waits for `count` images to have arrived whole.
  bool ReadImages(int count) {
    return ReadUntil([&](const std::string& out) {
      if (sixeltest::CountImages(out) < count) return false;
      return out.find("\x1b\\", out.rfind("\x1bP")) != std::string::npos;
    });
  }
  std::string LastImage() const {
    const size_t start = output_.rfind("\x1bP");
    return output_.substr(start, output_.find("\x1b\\", start) + 2 - start);
  }

  // The program's output from `from` on, with the control sequences taken out.
  std::string PlainText(size_t from) const {
    std::string plain;
    for (size_t i = from; i < output_.size(); ++i) {
      if (output_[i] != '\x1b') {
        plain += output_[i];
        continue;
      }
      if (i + 1 < output_.size() && output_[i + 1] == '[') {
        i += 2;
        while (i < output_.size() && !(output_[i] >= 0x40 && output_[i] <= 0x7E)) ++i;
      }
    }
    return plain;
  }

  // Answers the queries, with keys typed before the answers; the pointer
  // query comes apart, when the program has taken the mouse.
  void AnswerAsVt340(const std::string& typedFirst, const char* modeAnswer) {
    ASSERT_TRUE(ReadUntilText(kQueriesEnd)) << output_;
    Send(typedFirst);
    Send(std::string("\x1b[?2;0;600;520S") + kDeviceAttributes);
    ASSERT_TRUE(ReadUntilText(kPointerQuery)) << output_;
    Send(modeAnswer);
  }

  pid_t pid_ = -1;
  int master_ = -1;
  std::string output_;
};

TEST_F(SixelTerminal, MapIsOneImagePerRedrawAndEscBringsTheMenuBack) {
  Start();
  // Typed while the program still waits for the answers: nothing is lost.
  AnswerAsVt340(kTabLocatorF10, kPixelMouseKnown);
  ASSERT_TRUE(ReadImages(1)) << "no image";
  const std::string first = LastImage();
  const sixeltest::Picture picture = sixeltest::ReadSixel(first);
  ASSERT_TRUE(picture.valid) << picture.error;
  // 600 x 450: the whole width of 100 cells of 6 pixels, at 4:3.
  EXPECT_EQ(picture.width, 600);
  EXPECT_EQ(picture.height, 450);
  // Mostly the map's blue background, with lines and names drawn on it.
  int blue = 0;
  int white = 0;
  for (int reg : picture.registers) {
    ASSERT_GE(reg, 0) << "a pixel not drawn";
    const auto& rgb = picture.colours[static_cast<size_t>(reg)];
    blue += rgb[0] < 20 && rgb[1] < 20 && rgb[2] > 150 ? 1 : 0;
    white += rgb[0] > 240 && rgb[1] > 240 && rgb[2] > 240 ? 1 : 0;
  }
  EXPECT_GT(blue, 600 * 450 * 8 / 10);
  EXPECT_GT(white, 1000);
  EXPECT_TRUE(ReadUntilText("\x1b[?1016h")) << "pixel mouse not asked for";
  std::printf("[ figure ] one sixel image of the JN61FV map on VGA at 600x450: %zu bytes\n", first.size());
  RecordProperty("image_bytes", static_cast<int>(first.size()));

  Send("z");
  ASSERT_TRUE(ReadImages(2));
  EXPECT_NE(LastImage(), first) << "zooming in changes the picture";
  const size_t beforeEsc = output_.size();
  Send("\x1b");
  ASSERT_TRUE(ReadUntilText("JN61FV", beforeEsc)) << "the menu did not come back";
  ASSERT_TRUE(ReadUntilText("F10", beforeEsc));
  const std::string back = output_.substr(beforeEsc);
  EXPECT_NE(back.find("\x1b[?1016l"), std::string::npos) << "pixel mouse left on";
  EXPECT_NE(back.find("\x1b[2J"), std::string::npos) << "the image was not cleared away";
  // Two redraws, two images; none after the map closed.
  EXPECT_EQ(sixeltest::CountImages(output_), 2);
}

struct ClickCase {
  const char* name;
  const char* modeAnswer;
  std::string press;    // both buttons down, then up, where the map is at 320, 240
  const char* longitude;
  const char* latitude;
};

class SixelClicks : public SixelTerminal, public testing::WithParamInterface<ClickCase> {};

TEST_P(SixelClicks, BothButtonsIdentifyTheClickedPoint) {
  const ClickCase& c = GetParam();
  Start();
  AnswerAsVt340(kTabLocatorF10, c.modeAnswer);
  ASSERT_TRUE(ReadImages(1));
  // A terminal reports in pixels only once asked to: a click before that
  // comes in cells.
  if (c.modeAnswer == kPixelMouseKnown) {
    ASSERT_TRUE(ReadUntilText("\x1b[?1016h")) << "pixel mouse not asked for";
  }
  const size_t beforeClick = output_.size();
  Send(c.press);
  ASSERT_TRUE(ReadUntil([&](const std::string&) {
    return PlainText(beforeClick).find(c.latitude) != std::string::npos;
  })) << PlainText(beforeClick) << "\nraw tail: " << testing::PrintToString(output_.substr(beforeClick, 300));
  EXPECT_NE(PlainText(beforeClick).find(c.longitude), std::string::npos) << PlainText(beforeClick);
}

INSTANTIATE_TEST_SUITE_P(
    Reports, SixelClicks,
    testing::Values(
        // Pixel 300, 251 of the text area (reported from 1) is framebuffer pixel 320, 240.
        ClickCase{"pixels", kPixelMouseKnown, "\x1b[<0;301;252M\x1b[<2;301;252M\x1b[<0;301;252m\x1b[<2;301;252m",
                  "12°27'30\"", "41°53'44\""},
        // Cell 49, 19 has its centre at pixel 297, 253: framebuffer 316, 242.
        ClickCase{"cells", kPixelMouseUnknown, "\x1b[<0;50;20M\x1b[<2;50;20M\x1b[<0;50;20m\x1b[<2;50;20m",
                  "12°27'23\"", "41°53'42\""}),
    [](const testing::TestParamInfo<ClickCase>& info) { return std::string(info.param.name); });

// The mouse is reported only when the program takes it: with /NM the
// terminal keeps its own selection and is not asked about its pointer.
TEST_F(SixelTerminal, NoMouseOptionAsksForNoReportsAndNoPointer) {
  for (const char* option : {"/EN", "/NM"}) {
    TearDown();
    pid_ = -1;
    master_ = -1;
    output_.clear();
    Start(option);
    ASSERT_TRUE(ReadUntilText(kQueriesEnd));
    Send(std::string("\x1b[?2;0;600;520S") + kDeviceAttributes);
    ASSERT_TRUE(ReadUntilText("F10")) << option;
    const bool mouse = std::string(option) != "/NM";
    if (mouse) {
      ASSERT_TRUE(ReadUntilText(kPointerQuery)) << option;
    }
    // Esc ends the program: everything it sent is in.
    Send("\x1b");
    ReadUntil([](const std::string&) { return false; });
    EXPECT_EQ(output_.find(kMouseReportsOn) != std::string::npos, mouse) << option;
    EXPECT_EQ(output_.find(kPointerQuery) != std::string::npos, mouse) << option;
  }
}

TEST_F(SixelTerminal, NoSixelWordGivesTheFailureScreenEvenOnASixelTerminal) {
  Start("--no-sixel");
  ASSERT_TRUE(ReadUntilText("F10"));
  Send(kTabLocatorF10);
  ASSERT_TRUE(ReadUntil([&](const std::string&) {
    return PlainText(0).find("--no-sixel") != std::string::npos;
  })) << PlainText(0);
  EXPECT_EQ(output_.find(kQueriesEnd), std::string::npos) << "asked the terminal although told not to";
  EXPECT_EQ(sixeltest::CountImages(output_), 0);
}

TEST_F(SixelTerminal, SilentTerminalGetsNoImagesAndIsToldWhy) {
  Start();
  ASSERT_TRUE(ReadUntilText(kQueriesEnd));
  // No answers at all: after the short wait the menu comes.
  ASSERT_TRUE(ReadUntilText("F10"));
  Send(kTabLocatorF10);
  ASSERT_TRUE(ReadUntil([&](const std::string&) {
    return PlainText(0).find("needs a sixel terminal or bruvex --window") != std::string::npos;
  })) << PlainText(0);
  EXPECT_EQ(sixeltest::CountImages(output_), 0);
}

}  // namespace
