// The command loop of the menu program: the form's input loop, then one
// command, until Esc.
#pragma once

namespace menu {

void RunCommandLoop();

}  // namespace menu
