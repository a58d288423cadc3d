#include "app/startup.h"
#include "platform/frontends/boot.h"

int main(int argc, char** argv) {
  frontend::Boot(argc, argv);
  app::StartUp();
  app::RunCommandLoop();
  app::ShutDown();
}
