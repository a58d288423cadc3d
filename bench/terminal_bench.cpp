// Terminal output while a field is edited: the bytes the renderer sends
// per keystroke beside the fewest that could bring the terminal up to date
// (a cursor move per run of changed cells, the characters, a colour change
// where the attribute changes, and the final cursor move), and the bytes
// sent by presents in which nothing changed.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "bench/bench_support.h"
#include "forms/forms.h"
#include "menu/menu.h"
#include "platform/frontends/terminal/screen_renderer.h"

namespace bench {
namespace {

size_t CursorMoveBytes(int column, int row) {
  return std::string("\x1b[" + std::to_string(row + 1) + ";" + std::to_string(column + 1) + "H").size();
}

// Code page 437 as UTF-8: ASCII one byte, the accented letters two, the
// box and block characters three.
size_t CharacterBytes(uint8_t c) {
  if (c >= 0x20 && c < 0x7F) return 1;
  if (c >= 0x80 && c < 0xB0) return 2;
  return 3;
}

constexpr size_t kColourChangeBytes = 8;  // ESC [ 3f ; 4b m

size_t MinimalBytes(const terminal::ScreenView& before, const terminal::ScreenView& after, int& attribute) {
  size_t bytes = 0;
  int column = -1;
  int row = -1;
  for (int r = 0; r < pc::kTextRows; ++r) {
    for (int c = 0; c < pc::kTextColumns; ++c) {
      const pc::TextCell& now = after.cells[r][c];
      const pc::TextCell& was = before.cells[r][c];
      if (now.character == was.character && now.attribute == was.attribute) continue;
      if (row != r || column != c) bytes += CursorMoveBytes(c, r);
      if (now.attribute != attribute) {
        bytes += kColourChangeBytes;
        attribute = now.attribute;
      }
      bytes += CharacterBytes(now.character);
      row = r;
      column = c + 1;
    }
  }
  if (after.cursorColumn != before.cursorColumn || after.cursorRow != before.cursorRow || row >= 0) {
    if (row != after.cursorRow || column != after.cursorColumn) bytes += CursorMoveBytes(after.cursorColumn, after.cursorRow);
  }
  return bytes;
}

void BM_Terminal_EditField(benchmark::State& state) {
  const std::vector<pc::KeyStroke> typing = {
      {'m', 0x32}, {'i', 0x17}, {'l', 0x26}, {'a', 0x1E}, {'n', 0x31}, {'o', 0x18},  // type
      {8, 0x0E},   {8, 0x0E},                                                        // Backspace
      {0xE0, 0x4B}, {0xE0, 0x4B}, {0xE0, 0x53},                                      // Left, Left, Del
      {0xE0, 0x52}, {'x', 0x2D}, {'y', 0x15},                                        // Ins, type
      {9, 0x0F},   {'j', 0x24}, {'n', 0x31},                                         // Tab to the locator
  };
  size_t keys = 0, sent = 0, minimal = 0, idleSent = 0, idlePresents = 0;
  for (auto _ : state) {
    StartMenu();
    terminal::ScreenRenderer renderer(terminal::ColourMode::Ansi16);
    terminal::ScreenView shown{};
    bool first = true;
    int attribute = -1;
    bool idle = false;
    BenchFrontEnd& f = FrontEnd();
    f.keys.clear();
    for (const pc::KeyStroke& key : typing) {
      f.keys.push_back(key);
      // Three waits with nothing arriving after each key.
      for (int i = 0; i < 3; ++i) f.keys.push_back(kNoKey);
    }
    f.next = 0;
    f.onPresent = [&] {
      // What the last wait brought: a key, or nothing.
      idle = f.next > 0 && f.next <= f.keys.size() && f.keys[f.next - 1].character == kNoKey.character &&
             f.keys[f.next - 1].scanCode == kNoKey.scanCode;
      const terminal::ScreenView view = terminal::ViewOfMachine(pc::Machine());
      std::string out;
      renderer.Render(view, out);
      if (!first) {
        if (idle) {
          idleSent += out.size();
          ++idlePresents;
        } else {
          sent += out.size();
          minimal += MinimalBytes(shown, view, attribute);
        }
      }
      first = false;
      shown = view;
    };
    forms::RunForm(menu::MenuTable());
    f.onPresent = nullptr;
    keys += typing.size();
  }
  state.counters["keys"] = static_cast<double>(keys);
  state.counters["bytes_per_key"] = keys ? static_cast<double>(sent) / keys : 0;
  state.counters["minimal_per_key"] = keys ? static_cast<double>(minimal) / keys : 0;
  state.counters["idle_presents"] = static_cast<double>(idlePresents);
  state.counters["idle_bytes"] = static_cast<double>(idleSent);
}

BENCHMARK(BM_Terminal_EditField)->Iterations(1);

}  // namespace
}  // namespace bench
