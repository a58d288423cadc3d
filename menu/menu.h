// The menu program's command loop: the form's input loop, then one command
// of the menu, until Esc.
#pragma once

#include <span>

#include "forms/menu_command.h"

namespace menu {

// The menu's commands, their keys and cells (menu_table.cpp).
std::span<const forms::MenuRow> MenuTable();

// The command of a click on the menu's lines: that of the cell hit, or
// Click itself when the click hit none.
forms::MenuCommand CommandOfClick(uint16_t clickColumn, uint16_t clickRow);

// One pass of the loop: the input loop until a command, then the command;
// the command it ran.
forms::MenuCommand RunOneCommand();
void RunCommandLoop();

}  // namespace menu
