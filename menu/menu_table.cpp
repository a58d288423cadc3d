// The menu: each command's key, the cell of the menu lines a click on it
// hits, and what it does. The input loop ends on these keys, a click is
// mapped to the command of its cell, and the command loop runs the
// command's handler.
#include "forms/colour_commands.h"
#include "map/map_view.h"
#include "menu/commands/commands.h"
#include "menu/menu.h"
#include "menu/panel/panel.h"
#include "platform/pc/scan_codes.h"

namespace menu {
namespace {

using forms::CharacterKey;
using forms::MenuCommand;
using forms::MenuKey;
using forms::ScanCodeKey;

void ShowDotMap() { map::ShowMap(map::kDotMap); }
void ShowMapAroundCoordinates() { map::ShowMap(map::kMapByCoordinates); }
void ShowMapAroundLocator() { map::ShowMap(map::kMapByLocator); }

constexpr forms::MenuRow kMenu[] = {
    {ScanCodeKey(pc::scan::F1), 1, MenuCommand::LookUpTown, commands::LookupByName},
    {ScanCodeKey(pc::scan::F2), 2, MenuCommand::ListTowns, commands::ListByFragment},
    {ScanCodeKey(pc::scan::F3), 3, MenuCommand::NearestToLocator, commands::NearestFromLocator},
    {ScanCodeKey(pc::scan::F4), 4, MenuCommand::NearestToCoordinates, commands::NearestFromCoordinates},
    {ScanCodeKey(pc::scan::F5), 5, MenuCommand::NextTextColour, forms::CycleTextColour},
    {ScanCodeKey(pc::scan::F6), 6, MenuCommand::NextBackgroundColour, forms::CycleBackgroundColour},
    {ScanCodeKey(pc::scan::F7), 7, MenuCommand::DotMap, ShowDotMap},
    {ScanCodeKey(pc::scan::F8), 8, MenuCommand::ToggleEntrySet, panel::ToggleEntrySet},
    {ScanCodeKey(pc::scan::F9), 9, MenuCommand::MapAroundCoordinates, ShowMapAroundCoordinates},
    {ScanCodeKey(pc::scan::F10), 10, MenuCommand::MapAroundLocator, ShowMapAroundLocator},
    // The left half of the last line ends the program; the right half, where
    // the entry set and the adapter are named, switches the set.
    {CharacterKey(pc::character::Esc), 11, MenuCommand::Quit, nullptr},
    {MenuKey{}, 12, MenuCommand::ToggleEntrySet, panel::ToggleEntrySet},
    // Keys that end the input loop and do nothing more.
    {CharacterKey(pc::character::Enter), 0, MenuCommand::Enter, nullptr},
    {CharacterKey(pc::character::CtrlC), 0, MenuCommand::CtrlC, nullptr},
    {ScanCodeKey(pc::scan::F11), 0, MenuCommand::F11, nullptr},
    {ScanCodeKey(pc::scan::F12), 0, MenuCommand::F12, nullptr},
    {ScanCodeKey(pc::scan::PageUp), 0, MenuCommand::PageUp, nullptr},
    {ScanCodeKey(pc::scan::PageDown), 0, MenuCommand::PageDown, nullptr},
    {ScanCodeKey(pc::scan::Home), 0, MenuCommand::Home, nullptr},
    {ScanCodeKey(pc::scan::End), 0, MenuCommand::End, nullptr},
    {ScanCodeKey(pc::scan::ShiftF1), 0, MenuCommand::ShiftF1, nullptr},
    {ScanCodeKey(pc::scan::ShiftF2), 0, MenuCommand::ShiftF2, nullptr},
    {ScanCodeKey(pc::scan::ShiftF3), 0, MenuCommand::ShiftF3, nullptr},
    {ScanCodeKey(pc::scan::ShiftF4), 0, MenuCommand::ShiftF4, nullptr},
    {ScanCodeKey(pc::scan::ShiftF5), 0, MenuCommand::ShiftF5, nullptr},
    {ScanCodeKey(pc::scan::ShiftF6), 0, MenuCommand::ShiftF6, nullptr},
    {ScanCodeKey(pc::scan::ShiftF7), 0, MenuCommand::ShiftF7, nullptr},
    {ScanCodeKey(pc::scan::ShiftF8), 0, MenuCommand::ShiftF8, nullptr},
    {ScanCodeKey(pc::scan::ShiftF9), 0, MenuCommand::ShiftF9, nullptr},
    {ScanCodeKey(pc::scan::ShiftF10), 0, MenuCommand::ShiftF10, nullptr},
    {ScanCodeKey(pc::scan::ShiftF11), 0, MenuCommand::ShiftF11, nullptr},
    {ScanCodeKey(pc::scan::ShiftF12), 0, MenuCommand::ShiftF12, nullptr},
};

}  // namespace

std::span<const forms::MenuRow> MenuTable() { return kMenu; }

}  // namespace menu
