// Record files held wholly in memory, for the benchmark of the map's
// drawing alone: every read is a copy.
#pragma once

#include <cstdint>
#include <string>

#include "platform/dos/dos.h"

namespace benchsupport {

// An opener for dos::SetRecordSourceOpener: the whole file read at the
// open, the records served from memory.
dos::RecordSource* OpenRecordsInMemory(const std::string& path, uint16_t recordSize);

}  // namespace benchsupport
