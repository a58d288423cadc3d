// Snapshots as PNG files, by the PNG module: libpng and zlib are mapped only
// once a picture is taken.
#include <cerrno>
#include <string>

#include "platform/frontends/modules/module_loader.h"
#include "platform/frontends/snapshot/png_module.h"
#include "platform/frontends/snapshot/png_snapshot.h"

namespace snapshot {
namespace {

using Writer = decltype(&BruvexWritePng);

Writer LoadWriter() {
  static Writer writer = [] {
    std::string error;
    return reinterpret_cast<Writer>(modules::ModuleFunction(kPngModule, kPngWriterName, error));
  }();
  return writer;
}

}  // namespace

bool WritePngSnapshot(const std::string& path) {
  const Image image = RenderScreen();
  if (image.width <= 0 || image.height <= 0) return false;
  const Writer writer = LoadWriter();
  if (writer == nullptr) {
    errno = ENOENT;  // the module is missing
    return false;
  }
  static_assert(sizeof(pc::Rgb) == 3);
  return writer(path.c_str(), reinterpret_cast<const uint8_t*>(image.pixels.data()), image.width, image.height) != 0;
}

}  // namespace snapshot
