// The maps in the real program, driven headless on the data of Italy.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>

#include "tests/e2e/run_bruvex.h"

namespace {

// Strips spaces only and keeps those inside the text, so "  Roma (RM)  " gives "Roma (RM)". An
// empty or all-blank row returns early, because npos cannot serve as the start for substr.
std::string Trim(const std::string& text) {
  const size_t first = text.find_first_not_of(' ');
  if (first == std::string::npos) return "";
  return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

TEST(MapEndToEnd, BothButtonsOnRomeIdentifyItInThePanel) {
  // The click at x 437 lies (437 - 45) / 550 of the way across the frame, 641 seconds into a
  // window of 900. That is in the subsquare east of the typed JN61FV, hence JN61GV below.
  // Releasing both buttons closes the map, so the snap shows the panel and the last Esc goes to
  // the menu.
  const e2e::Run run = e2e::RunKeys(
      "Tab \"jn61fv\" F10 move:437,240 press:left press:right release:right release:left snap Esc", {"/V", "/EN"});
  ASSERT_EQ(run.exitCode, 0) << run.errors;
  EXPECT_EQ(Trim(run.Text(12, 28, 35, "snap")), "~~ROMA");
  EXPECT_EQ(run.Text(13, 28, 6, "snap"), "JN61GV");
  EXPECT_EQ(Trim(run.Text(14, 28, 50, "snap")), "Roma (RM) Lazio");
}

TEST(MapEndToEnd, KeysAndClicksThenEscBringTheMenuBack) {
  // x goes to five subsquares, the left click on the centre cell back to three and the right click
  // out to five again. The click at 600,470 falls in the last seventh of the help line, which
  // stands for Esc, so the snap already shows the menu.
  const e2e::Run run = e2e::RunKeys(
      "Tab \"JN61FV\" F10 \"x\" \"l\" \"+\" \"d\" Right Left move:320,240 click:left click:right move:600,470 "
      "click:left snap",
      {"/V", "/EN"});
  ASSERT_EQ(run.exitCode, 0) << run.errors;
  // Panning and zooming leave the locator field as typed.
  EXPECT_EQ(run.Text(13, 28, 6, "snap"), "JN61FV");
  EXPECT_NE(run.Text(24, 1, 80, "snap").find("Video: VGA"), std::string::npos);
}

TEST(MapEndToEnd, GeographyWithoutItsFileIsOneLineOnStandardErrorNotAnEnd) {
  // The town files alone in a directory of their own.
  const std::filesystem::path directory =
      std::filesystem::path(testing::TempDir()) / ("bruvex-no-geography-" + std::to_string(::getpid()));
  std::filesystem::create_directories(directory);
  for (const char* name : {"bruvex.xxx", "bruvex.yyy"})
    std::filesystem::copy_file(std::filesystem::path(e2e::DataDirectory()) / name, directory / name,
                               std::filesystem::copy_options::overwrite_existing);
  e2e::Options options;
  options.directory = directory.string();
  // Two maps and the dot map with the layer asked for: one line in all.
  options.arguments = {"/V", "/EN", "--geography", "--keys", "Tab \"JN61CS\" F10 \"g\" \"g\" Esc F10 Esc F7 Esc snap Esc"};
  // PATH and APPEND must not lead to a bruvex.geo, or the run would find the layer and print
  // nothing.
  options.environment = {"LC_ALL=C", "PATH=/nonexistent", "APPEND="};
  const e2e::Run without = e2e::RunBruvex(options);
  EXPECT_EQ(without.exitCode, 0) << without.errors;
  // One line, naming the file and where it was looked for.
  EXPECT_EQ(without.errors.rfind("bruvex: the maps are drawn without geography: bruvex.geo not found in the current "
                                 "directory, PATH, APPEND",
                                 0),
            0u)
      << without.errors;
  // The layer is requested again by the second g, the second F10 and F7, so counting newlines
  // proves that the complaint is not repeated.
  EXPECT_EQ(std::count(without.errors.begin(), without.errors.end(), '\n'), 1) << without.errors;
  EXPECT_NE(without.Text(24, 1, 80, "snap").find("Video: VGA"), std::string::npos) << "the menu is back";

  // The counterpart with the data present: the layer is on when the map opens, before g switches
  // it off, and standard error stays empty.
  const e2e::Run with = e2e::RunKeys("Tab \"JN61CS\" F10 \"g\" Esc snap Esc", {"/V", "/EN", "--geography"});
  EXPECT_EQ(with.exitCode, 0);
  EXPECT_EQ(with.errors, "");
  // The checks above are EXPECT, not ASSERT, so a failed one still reaches this removal.
  std::filesystem::remove_all(directory);
}

TEST(MapEndToEnd, TheQueryHelpTellsTheGeographyKeyAndWord) {
  e2e::Options options;
  options.arguments = {"--help"};
  const e2e::Run run = e2e::RunBruvex(options);
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_NE(run.output.find("the key G shows"), std::string::npos) << run.output;
  EXPECT_NE(run.output.find("--geography starts"), std::string::npos) << run.output;
}

TEST(MapEndToEnd, WrongLocatorStaysInTextMode) {
  const e2e::Run run = e2e::RunKeys("Tab \"jn61\" F10 snap Esc", {"/EN"});
  ASSERT_EQ(run.exitCode, 0) << run.errors;
  EXPECT_EQ(Trim(run.Text(13, 28, 6, "snap")), "JN61");
  EXPECT_EQ(Trim(run.Text(17, 48, 30, "snap")), "Missing or wrong locator!");
  // A snap taken in graphics mode carries this word in its heading, so its absence shows that the
  // snap was of a text screen.
  EXPECT_EQ(run.output.find("graphics"), std::string::npos);
}

TEST(MapEndToEnd, FailureScreenWithoutGraphicsThenTheMenu) {
  const e2e::Run run = e2e::RunKeys("Tab \"JN61FV\" F10 snap F1 snap Esc", {"--no-graphics", "/V", "/EN"});
  ASSERT_EQ(run.exitCode, 0) << run.errors;
  const std::vector<std::string> failure = run.Screen("snap 1");
  ASSERT_GE(failure.size(), 12u);
  // Under an empty first line, the kernel's reason (which may wrap), then
  // the catalogue's lines.
  EXPECT_EQ(Trim(failure[0]), "");
  EXPECT_NE(Trim(failure[1]), "");
  // The title's row is searched for because a wrapped reason pushes it down.
  size_t first = 0;
  while (first < failure.size() && Trim(failure[first]) != "Error in graphics initialization") ++first;
  // If the title is missing, first equals the size and the test stops here, before the rows below
  // it are indexed.
  ASSERT_LT(first + 8, failure.size());
  EXPECT_EQ(Trim(failure[first - 1]), "");
  EXPECT_EQ(Trim(failure[first + 3]), "present, and in the same directory");
  EXPECT_EQ(Trim(failure[first + 4]), "");
  EXPECT_EQ(Trim(failure[first + 5]), "Try running the program with: BRUVEX card");
  EXPECT_EQ(Trim(failure[first + 7]), "");
  EXPECT_EQ(Trim(failure[first + 8]), "Hit a key to continue");
  EXPECT_EQ(run.Text(13, 28, 6, "snap 2"), "JN61FV");
}

TEST(MapEndToEnd, DotMapClosesOnAnyKey) {
  // F2 arrives as two codes. Both must be consumed by the dot map, or the second would act on the
  // menu and show in snap 2.
  const e2e::Run run = e2e::RunKeys("F7 snap F2 snap Esc", {"/V", "/EN"});
  ASSERT_EQ(run.exitCode, 0) << run.errors;
  EXPECT_NE(run.output.find("--- snap 1 graphics 640x480 ---"), std::string::npos);
  // The function key's second code did not reach the menu.
  EXPECT_EQ(run.Screen("snap 2").size(), 25u);
  EXPECT_EQ(Trim(run.Text(17, 48, 30, "snap 2")), "");
}

}  // namespace
