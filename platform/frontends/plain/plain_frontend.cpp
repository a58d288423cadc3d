#include <time.h>
#include <unistd.h>

#include <string>

#include "platform/dos/dos.h"
#include "platform/frontends/plain/plain.h"
#include "platform/frontends/terminal/final_screen.h"
#include "platform/pc/virtual_pc.h"

namespace plain {
namespace {

constexpr int kNoFrontEnd = 2;

class PlainFrontEnd final : public host::FrontEnd {
 public:
  PlainFrontEnd(TakeOver takeOver, std::string refusal)
      : takeOver_(std::move(takeOver)), mayTakeOver_(takeOver_ != nullptr), refusal_(std::move(refusal)) {}

  bool Start() override {
    // A front end that takes over later may bring a mouse: the driver's
    // reset at start-up must find one.
    pc::Machine().mouse.attached = mayTakeOver_;
    return true;
  }
  void Present() override {}

  bool WaitForInput(int64_t timeoutMs) override {
    std::string error;
    host::FrontEnd* next = mayTakeOver_ ? takeOver_(error) : nullptr;
    if (next != nullptr && next->Start()) {
      handedOver_ = true;
      host::Install(next);
      return next->WaitForInput(timeoutMs);
    }
    // Nothing of the menu is written to standard output.
    refused_ = true;
    if (!refusal_.empty()) {
      dos::WriteStandardError(refusal_);
    } else if (!error.empty()) {
      dos::WriteStandardError("bruvex: no terminal and no window (" + error +
                              "): use --headless with --keys or --script");
    } else {
      dos::WriteStandardError("bruvex: no terminal and no display: use --headless with --keys or --script");
    }
    dos::Exit(kNoFrontEnd);
  }

  int64_t NowMs() override {
    timespec now{};
    ::clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<int64_t>(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
  }

  void Stop() override {
    if (stopped_ || handedOver_ || refused_) return;
    stopped_ = true;
    dos::WriteAllOrReport(STDOUT_FILENO, terminal::FinalScreenText(pc::Machine()), "standard output");
  }

  host::GraphicsSupport Graphics() const override { return host::GraphicsSupport::None; }
  const char* GraphicsUnavailableReason() const override { return "no terminal and no display"; }

 private:
  TakeOver takeOver_;
  bool mayTakeOver_;
  std::string refusal_;
  bool handedOver_ = false;
  bool refused_ = false;
  bool stopped_ = false;
};

}  // namespace

host::FrontEnd* MakePlainFrontEnd(TakeOver takeOver, std::string refusal) {
  return new PlainFrontEnd(std::move(takeOver), std::move(refusal));
}

}  // namespace plain
