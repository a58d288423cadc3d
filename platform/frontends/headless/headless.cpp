#include "platform/frontends/headless/headless.h"

#include <cerrno>
#include <cstdio>
#include <vector>

#include "platform/dos/dos.h"
#include "platform/frontends/headless/script.h"
#include "platform/frontends/snapshot/png_snapshot.h"
#include "platform/pc/virtual_pc.h"
#include "platform/cp437/cp437.h"
#include "text/utf8.h"

namespace headless {
namespace {

// Virtual milliseconds without input after which the program counts as
// waiting, so the next step of the script is delivered.
constexpr int64_t kSettleMs = 40;

std::string GraphicsLine() {
  const pc::GraphicsScreen& g = pc::Machine().graphics;
  return "graphics " + std::to_string(g.width) + "x" + std::to_string(g.height);
}

class HeadlessFrontEnd final : public host::FrontEnd {
 public:
  HeadlessFrontEnd(const HeadlessOptions& options, std::vector<ScriptStep> steps)
      : options_(options), steps_(std::move(steps)) {}

  bool Start() override {
    pc::Machine().mouse.attached = true;
    return true;
  }
  void Present() override {}
  int64_t NowMs() override { return clock_; }
  host::GraphicsSupport Graphics() const override { return options_.graphics ? host::GraphicsSupport::All : host::GraphicsSupport::None; }
  const char* GraphicsUnavailableReason() const override {
    return options_.graphics ? "" : "headless, started with --no-graphics";
  }

  bool WaitForInput(int64_t timeoutMs) override {
    // The scripted mouse is absolute.
    host::TakePointerWarp();
    clock_ += timeoutMs > 0 ? timeoutMs : 1;
    if (clock_ - lastDelivery_ < kSettleMs) return false;
    if (options_.snapshotEachWait) Write(Snapshot("wait", false), "");
    while (next_ < steps_.size()) {
      const ScriptStep& step = steps_[next_++];
      if (step.kind == ScriptStep::Kind::Snapshot || step.kind == ScriptStep::Kind::SnapshotWithAttributes) {
        TakeSnapshot(step);
        continue;
      }
      Deliver(step);
      lastDelivery_ = clock_;
      host::NoteInput();
      return true;
    }
    // The script is spent while the program waits for more: end it as if
    // the user had walked away, with the screen as it stands.
    dos::Exit(0);
  }

  void Stop() override {
    if (stopped_) return;
    stopped_ = true;
    Write(Snapshot("final", false), "");
  }

 private:
  void Deliver(const ScriptStep& step) {
    pc::MouseHardware& mouse = pc::Machine().mouse;
    switch (step.kind) {
      case ScriptStep::Kind::Key:
        pc::PushKey(step.key);
        break;
      case ScriptStep::Kind::MoveTo:
        mouse.x = step.x;
        mouse.y = step.y;
        break;
      case ScriptStep::Kind::Press:
        mouse.buttons |= step.buttons;
        break;
      case ScriptStep::Kind::Release:
        mouse.buttons &= static_cast<uint8_t>(~step.buttons);
        break;
      default:
        break;
    }
  }

  void TakeSnapshot(const ScriptStep& step) {
    bool png = step.path.size() > 4 && step.path.compare(step.path.size() - 4, 4, ".png") == 0;
    if (!png) {
      Write(Snapshot("snap", step.kind == ScriptStep::Kind::SnapshotWithAttributes), step.path);
      return;
    }
    ++snapshots_;
    std::string reason;
    if (!snapshot::WritePngSnapshot(step.path, {.trueAspect = options_.snapAspect}, reason)) {
      ReportFailedSnapshot(step.path, reason);
    }
  }

  static void ReportFailedSnapshot(const std::string& path, const std::string& reason) {
    dos::ReportFailedFile("bruvex: cannot write the snapshot " + path + ": " + reason, dos::kOutputNotWritten);
  }

  std::string Snapshot(const char* label, bool withAttributes) {
    const pc::VirtualPc& m = pc::Machine();
    std::string out = std::string("--- ") + label + " " + std::to_string(++snapshots_);
    if (m.graphics.active) {
      out += " " + GraphicsLine() + " ---\n";
      return out;
    }
    out += " cursor " + std::to_string(m.cursorColumn + 1) + "," + std::to_string(m.cursorRow + 1) + " ---\n";
    return out + TextScreenDump(withAttributes);
  }

  // A screen that cannot be written is reported, and the exit code says so.
  void Write(const std::string& text, const std::string& path) {
    if (path.empty()) {
      if (std::fwrite(text.data(), 1, text.size(), stdout) != text.size() || std::fflush(stdout) != 0) {
        dos::ReportWriteFailure("standard output", errno);
      }
      return;
    }
    std::string reason;
    if (!dos::ReplaceFile(path, text, reason)) ReportFailedSnapshot(path, reason);
  }

  HeadlessOptions options_;
  std::vector<ScriptStep> steps_;
  size_t next_ = 0;
  int64_t clock_ = 0;
  int64_t lastDelivery_ = 0;
  int snapshots_ = 0;
  bool stopped_ = false;
};

}  // namespace

std::string TextScreenDump(bool withAttributes) {
  const pc::VirtualPc& m = pc::Machine();
  std::string out;
  for (const auto& row : m.text) {
    std::string line;
    // Byte 0 is drawn as a blank, as the font draws it; a NUL would end the
    // line for the tools that read a snapshot.
    for (const pc::TextCell& cell : row) {
      text::AppendUtf8(line, cell.character == 0 ? U' ' : cp437::ToUnicode(cell.character));
    }
    out += line + "\n";
  }
  if (withAttributes) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    for (const auto& row : m.text) {
      for (const pc::TextCell& cell : row) {
        out.push_back(kHex[cell.attribute >> 4]);
        out.push_back(kHex[cell.attribute & 15]);
      }
      out.push_back('\n');
    }
  }
  return out;
}

host::FrontEnd* MakeHeadlessFrontEnd(const HeadlessOptions& options, std::string& error) {
  std::vector<ScriptStep> steps;
  if (!ParseScript(options.script, steps, error)) return nullptr;
  return new HeadlessFrontEnd(options, std::move(steps));
}

host::FrontEnd* MakeHeadlessFrontEnd(const HeadlessOptions& options, std::vector<ScriptStep> steps) {
  return new HeadlessFrontEnd(options, std::move(steps));
}

}  // namespace headless
