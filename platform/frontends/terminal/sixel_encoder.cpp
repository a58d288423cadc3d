// The sixel encoding, by the sixel module: libsixel is mapped only once a
// map is shown on a sixel terminal.
#include <new>
#include <string>

#include "platform/frontends/modules/module_loader.h"
#include "platform/frontends/terminal/sixel_module.h"
#include "platform/frontends/terminal/sixel_picture.h"

namespace terminal {
namespace {

using Encoder = decltype(&BruvexEncodeSixel);

struct Output {
  std::string* text;
  bool outOfMemory = false;
};

// Called from inside libsixel: nothing may be thrown through its frames.
void AppendToString(const char* data, int size, void* target) {
  Output& output = *static_cast<Output*>(target);
  if (output.outOfMemory) return;
  try {
    output.text->append(data, static_cast<size_t>(size));
  } catch (const std::bad_alloc&) {
    output.outOfMemory = true;
  }
}

Encoder LoadEncoder() {
  static Encoder encoder = [] {
    std::string error;
    return reinterpret_cast<Encoder>(modules::ModuleFunction(kSixelModule, kSixelEncoderName, error));
  }();
  return encoder;
}

}  // namespace

bool SixelEncoderBuilt() { return true; }

bool EncodeSixel(const std::vector<uint8_t>& indices, int width, int height,
                 const std::array<pc::Rgb, 16>& palette, int colours, std::string& out) {
  if (width <= 0 || height <= 0 || colours < 2 || colours > 16 ||
      indices.size() < static_cast<size_t>(width) * static_cast<size_t>(height)) {
    return false;
  }
  const Encoder encoder = LoadEncoder();
  if (encoder == nullptr) return false;
  std::array<uint8_t, 16 * 3> rgb{};
  for (int i = 0; i < colours; ++i) {
    rgb[static_cast<size_t>(i) * 3] = palette[static_cast<size_t>(i)].r;
    rgb[static_cast<size_t>(i) * 3 + 1] = palette[static_cast<size_t>(i)].g;
    rgb[static_cast<size_t>(i) * 3 + 2] = palette[static_cast<size_t>(i)].b;
  }
  Output output{&out};
  const bool encoded = encoder(indices.data(), width, height, rgb.data(), colours, AppendToString, &output) != 0;
  // Back in the program's own frames, the caller hears of it as of any
  // allocation that failed.
  if (output.outOfMemory) throw std::bad_alloc();
  return encoded;
}

}  // namespace terminal
