// Snapshots as PNG files, encoded by the PNG module (libpng and zlib are
// mapped only once a picture is taken) and written by the program.
#include <new>
#include <string>

#include "platform/dos/dos.h"
#include "platform/frontends/modules/module_loader.h"
#include "platform/frontends/snapshot/png_module.h"
#include "platform/frontends/snapshot/png_snapshot.h"

namespace snapshot {
namespace {

using Encoder = decltype(&BruvexEncodePng);

// The encoder, loaded once; null with the reason when it cannot be.
Encoder LoadEncoder(std::string& reason) {
  static std::string why;
  static Encoder encoder = [] {
    return reinterpret_cast<Encoder>(modules::ModuleFunction(kPngModule, kPngEncoderName, why));
  }();
  if (encoder == nullptr) reason = "the PNG writer " + std::string(kPngModule) + " cannot be loaded (" + why + ")";
  return encoder;
}

int AppendToString(const uint8_t* data, size_t size, void* target) {
  try {
    static_cast<std::string*>(target)->append(reinterpret_cast<const char*>(data), size);
    return 1;
  } catch (const std::bad_alloc&) {
    return 0;
  }
}

}  // namespace

Image AtTrueAspect(const Image& image) {
  if (image.width <= 0 || image.height <= 0) return image;
  Image out{image.width, image.width * 3 / 4, {}};
  out.pixels.resize(static_cast<size_t>(out.width) * static_cast<size_t>(out.height));
  for (int y = 0; y < out.height; ++y) {
    // The source row under the middle of the destination row.
    const int from = static_cast<int>((2 * int64_t{y} + 1) * image.height / (2 * int64_t{out.height}));
    const pc::Rgb* row = &image.pixels[static_cast<size_t>(from) * static_cast<size_t>(image.width)];
    std::copy(row, row + image.width, &out.pixels[static_cast<size_t>(y) * static_cast<size_t>(out.width)]);
  }
  return out;
}

bool WritePngSnapshot(const std::string& path, SnapshotOptions options, std::string& reason) {
  Image image = RenderScreen();
  if (image.width <= 0 || image.height <= 0) {
    reason = "the screen has no picture";
    return false;
  }
  if (options.trueAspect) image = AtTrueAspect(image);
  const Encoder encoder = LoadEncoder(reason);
  if (encoder == nullptr) return false;
  static_assert(sizeof(pc::Rgb) == 3);
  std::string png;
  if (encoder(reinterpret_cast<const uint8_t*>(image.pixels.data()), image.width, image.height, AppendToString,
              &png) == 0) {
    reason = "the picture could not be encoded";
    return false;
  }
  return dos::ReplaceFile(path, png, reason);
}

}  // namespace snapshot
