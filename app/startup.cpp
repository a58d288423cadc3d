#include "app/startup.h"

#include <string>

#include "devices/keyboard.h"
#include "devices/mouse.h"
#include "forms/colour_commands.h"
#include "forms/embedded_forms.h"
#include "forms/forms.h"
#include "menu/panel/panel.h"
#include "platform/dos/dos.h"
#include "platform/graphics/graph.h"
#include "platform/pc/virtual_pc.h"
#include "platform/textscreen/text_screen.h"
#include "settings/options.h"
#include "settings/query_texts.h"
#include "settings/settings.h"
#include "towndb/towndb.h"

namespace app {

uint8_t StartAttribute = 0x07;

namespace {

void CloseDataFilesAtExit() {
  towndb::CloseNamesFile();
  towndb::ClosePointsFile();
}

// A data file that is not found ends the program without a word on its
// screen; the line on standard error, written once the screen is given
// back, says which file and where it was looked for.
[[noreturn]] void DataFileMissing(const char* fileName, settings::Say fileWord, int exitCode) {
  dos::WriteStandardError("bruvex: " + settings::MissingDataFile(fileName, fileWord));
  dos::Exit(exitCode);
}

}  // namespace

void StartScreen() {
  textscreen::InitTextScreen();
  devices::InitKeyboard();
  forms::InitFormRuntime();
  textscreen::SetBreakCheck(false);
  textscreen::WriteText("Auto checkup...");
  textscreen::EndLine();
  StartAttribute = textscreen::TextAttribute();
}

void ReadOptions() {
  settings::ParseOptions();
  if (settings::Current().CountryCode == 0) settings::QueryCountry();
}

void ReportOptionNotices() {
  for (const std::string& notice : settings::OptionNotices()) dos::WriteStandardError(notice);
}

settings::Settings HarnessSettings() {
  settings::Settings harness;
  harness.CountryCode = 1;
  harness.AdapterName = "VGA";
  harness.MouseEnabled = false;
  return harness;
}

void ChooseSettings(const settings::Settings& chosen) { settings::Current() = chosen; }

void LoadMenu() { forms::LoadMenuForm(); }

bool OwnTablesIntact() { return forms::EmbeddedFormsIntact() && towndb::ProvinceTablesIntact(); }

void CheckOwnTables() {
  if (OwnTablesIntact()) return;
  dos::WriteStandardError("bruvex: the program's built-in tables are damaged; reinstall it");
  dos::Exit(dos::kIntegrityFailure);
}

void ApplyColours() {
  settings::Current().TextColour |= 8;
  textscreen::SetForeground(settings::Current().TextColour);
  textscreen::SetBackground(settings::Current().BackgroundColour);
  forms::ApplyStartupColours();
}

void StartMouse() {
  if (settings::Current().MouseEnabled) {
    devices::InitMouse();
    devices::EnableHerculesTweak();
  } else {
    devices::MousePresent = false;
  }
}

void ClearPanel() {
  panel::ClearPanel();
  forms::WriteField(panel::AdapterField, settings::Current().AdapterName);
}

void OpenDataFiles() {
  std::string names = dos::FindDataFile(towndb::kNamesFileName);
  if (names.empty()) DataFileMissing(towndb::kNamesFileName, settings::Say::NamesFileWord, 1);
  towndb::OpenNamesFile(names);
  dos::InstallExitHandler(CloseDataFilesAtExit);
  std::string points = dos::FindDataFile(towndb::kPointsFileName);
  if (points.empty()) {
    towndb::CloseNamesFile();
    DataFileMissing(towndb::kPointsFileName, settings::Say::PointsFileWord, 2);
  }
  towndb::OpenPointsFile(points);
}

void CheckRecordCounts() { towndb::RequireUsableRecordCounts(); }

void RegisterGraphics() {
  if (graphics::RegisterBGIdriver(graphics::BuiltInDriver::Cga) < 0) dos::Exit(0);
  if (graphics::RegisterBGIdriver(graphics::BuiltInDriver::Herc) < 0) dos::Exit(0);
  if (graphics::RegisterBGIdriver(graphics::BuiltInDriver::EgaVga) < 0) dos::Exit(0);
  if (graphics::RegisterBGIfont(graphics::BuiltInFont::Litt) < 0) dos::Exit(0);
  if (graphics::RegisterBGIfont(graphics::BuiltInFont::Trip) < 0) dos::Exit(0);
}

void StartUp() {
  StartScreen();
  ReadOptions();
  ReportOptionNotices();
  LoadMenu();
  CheckOwnTables();
  ApplyColours();
  StartMouse();
  ClearPanel();
  OpenDataFiles();
  CheckRecordCounts();
  RegisterGraphics();
}

void StartMenu(const settings::Settings& chosen) {
  pc::ResetMachine();
  StartScreen();
  ChooseSettings(chosen);
  LoadMenu();
  // The tables are the program's constant data: checked once a process, as
  // the program does, for harnesses that start the menu thousands of times.
  static const bool checked = (CheckOwnTables(), true);
  (void)checked;
  ApplyColours();
  StartMouse();
  ClearPanel();
  RegisterGraphics();
}

void ShutDown() {
  towndb::CloseNamesFile();
  towndb::ClosePointsFile();
  textscreen::SetTextAttribute(StartAttribute);
  textscreen::ClearWindow();
  dos::Exit(0);
}

}  // namespace app
