// The headless script on any text: parsed, and when it parses, run against
// the menu on small data, at most a bounded number of steps. Snapshots are
// left out: they would write files where the script says.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "app/startup.h"
#include "menu/menu.h"
#include "fuzz/support/fuzz_support.h"
#include "fuzz/support/memory_data_files.h"
#include "platform/host/host.h"
#include "platform/frontends/headless/headless.h"
#include "platform/frontends/headless/script.h"

namespace {

constexpr size_t kMostSteps = 200;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::vector<headless::ScriptStep> steps;
  std::string error;
  const bool ok = headless::ParseScript(std::string_view(reinterpret_cast<const char*>(data), size), steps, error);
  // A refusal always names its word; an accepted script has no message.
  if (ok != error.empty()) __builtin_trap();
  // A step per word at most: every word is at least one byte.
  if (ok && steps.size() > size) __builtin_trap();
  if (!ok) return 0;

  std::vector<headless::ScriptStep> run;
  for (const headless::ScriptStep& step : steps) {
    if (step.kind == headless::ScriptStep::Kind::Snapshot ||
        step.kind == headless::ScriptStep::Kind::SnapshotWithAttributes) {
      continue;
    }
    if (run.size() == kMostSteps) break;
    run.push_back(step);
  }
  static host::FrontEnd* headless = nullptr;
  delete headless;
  headless = headless::MakeHeadlessFrontEnd(headless::HeadlessOptions{}, std::move(run));
  host::Install(headless);
  settings::Settings harness = app::HarnessSettings();
  harness.MouseEnabled = true;
  app::StartMenu(harness);
  headless->Start();
  fuzzsupport::UseSmallData();
  fuzzsupport::PlaceDataFiles(true, true);
  fuzzsupport::Guarded([] {
    app::OpenDataFiles();
    app::CheckRecordCounts();
    menu::RunCommandLoop();
  });
  headless::TextScreenDump(true);
  fuzzsupport::EndProgram();
  fuzzsupport::ClearDataImages();
  return 0;
}
