// The two data files held in memory, for the fuzz targets that read them
// many times a second: the records of an image repeated up to the count
// asked for, so that a short input stands for a file of any number of
// records. Once an image is set, the data files open from the images
// (dos::SetRecordSourceOpener). The program's search path still finds them:
// empty stand-ins of the same names lie in a scratch directory made the
// current one.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace fuzzsupport {

// The bytes stay the caller's until the images are cleared. A count of 0
// keeps the whole records given; an image of no whole record holds none
// whatever the count.
void SetNamesImage(const uint8_t* data, size_t size, uint32_t count);
void SetPointsImage(const uint8_t* data, size_t size, uint32_t count);
void ClearDataImages();

// Puts the stand-ins the search path finds (or takes them away) in the
// scratch directory, which becomes the current one; PATH and APPEND are
// emptied.
void PlaceDataFiles(bool names, bool points);

// A few towns, lakes and mountains over the country, as built by the data
// writer, set as both images.
void UseSmallData();

}  // namespace fuzzsupport
