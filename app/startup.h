// Start-up and shutdown of the menu program.
#pragma once

#include <cstdint>
#include <string>

#include "settings/settings.h"

namespace app {

extern uint8_t StartAttribute;

void StartUp();            // ends the program on any start-up failure
[[noreturn]] void ShutDown();

// StartUp's steps, in its order. The program takes its settings from the
// command line and finds its data files on the search path; the queries,
// the benchmarks, the fuzzers and the tests run the same steps with a front
// end, settings and data files of their own.
void StartScreen();           // text screen, keyboard, form runtime; the check-up line
void ReadOptions();           // the settings of the command line; the country from DOS when none is given
void ReportOptionNotices();   // the words passed over, on standard error
void LoadMenu();              // the menu form in the settings' language
bool OwnTablesIntact();       // the embedded forms and the province tables pass their checksums
void CheckOwnTables();        // ends the program when they do not
void ApplyColours();          // the settings' colours on the form
void StartMouse();            // when the settings allow one
void ClearPanel();            // the result panel empty, the adapter named
void OpenDataFiles();         // found on the search path and opened; a missing one ends the program
void CheckRecordCounts();     // ends the program when an open file holds too few or too many records
void RegisterGraphics();      // the built-in drivers and fonts

// The settings harnesses start from in place of the command line's: the
// English texts, VGA, no mouse.
settings::Settings HarnessSettings();
void ChooseSettings(const settings::Settings& chosen);

// The steps up to the data files with the harness's settings, from a
// power-on machine (the own tables checked at the first start of the
// process); the harness then opens data files of its choice (and checks
// their counts) or none.
void StartMenu(const settings::Settings& chosen);

}  // namespace app
