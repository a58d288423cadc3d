#include "app/boot_choice.h"
#include "app/startup.h"
#include "logbook/logbook.h"
#include "menu/menu.h"
#include "platform/frontends/boot.h"
#include "queries/queries.h"
#include "settings/command_line.h"

int main(int argc, char** argv) {
  const settings::CommandLine line = settings::ReadCommandLine({argv + 1, argv + argc});
  // A query from the command line answers on standard output, with no menu;
  // so does a command line whose words are wrong.
  if (const int code = logbook::RunLogbookIfAsked(line); code >= 0) return code;
  if (const int code = queries::RunQueryIfAsked(line); code >= 0) return code;
  frontends::Boot(app::BootChoiceOf(line), line.menuWords);
  app::StartUp();
  menu::RunCommandLoop();
  app::ShutDown();
}
