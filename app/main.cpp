#include "queries/queries.h"
#include "app/startup.h"
#include "menu/menu.h"
#include "platform/frontends/boot.h"

int main(int argc, char** argv) {
  // A query from the command line answers on standard output, with no menu.
  if (const int code = queries::RunQueryIfAsked(argc, argv); code >= 0) return code;
  frontends::Boot(argc, argv);
  app::StartUp();
  menu::RunCommandLoop();
  app::ShutDown();
}
