// What the form writer generates: the stored images and their checksum.
#pragma once

#include <cstddef>
#include <cstdint>

namespace forms {

struct EmbeddedImage {
  const char* name;  // the stored form name, upper case
  const uint8_t* bytes;
  size_t size;
};

extern const EmbeddedImage EmbeddedImages[];
extern const size_t EmbeddedImageCount;
// Checksum of every image's bytes, in table order.
extern const uint32_t EmbeddedImagesChecksum;

}  // namespace forms
