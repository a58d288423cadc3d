// What the sixel module offers the program: one encoder, found by name once
// the module is loaded (sixel_encoder.cpp).
#pragma once

#include <cstdint>

// Appends to *out one sixel image of width x height palette indices with the
// first `colours` entries of rgb (three bytes each); 0 when it failed.
// append(data, size, target) takes the encoded bytes as they come.
extern "C" int BruvexEncodeSixel(const uint8_t* indices, int width, int height, const uint8_t* rgb, int colours,
                                 void (*append)(const char* data, int size, void* target), void* target);

namespace terminal {
inline constexpr char kSixelModule[] = "bruvex-sixel.so";
inline constexpr char kSixelEncoderName[] = "BruvexEncodeSixel";
}  // namespace terminal
