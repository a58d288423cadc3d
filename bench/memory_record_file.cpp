#include "bench/memory_record_file.h"

#include <algorithm>
#include <cstring>
#include <fstream>
#include <iterator>
#include <vector>

namespace benchsupport {
namespace {

class RecordsInMemory final : public dos::RecordSource {
 public:
  RecordsInMemory(const std::string& path, uint16_t recordSize) : path_(path), recordSize_(recordSize) {
    std::ifstream in(path, std::ios::binary);
    bytes_.assign(std::istreambuf_iterator<char>(in), {});
    count_ = static_cast<uint32_t>(bytes_.size() / recordSize_);
  }
  const std::string& Path() const override { return path_; }
  uint32_t Count() const override { return count_; }
  void Seek(uint32_t index) override { position_ = index; }
  void Read(void* out) override {
    if (position_ >= count_) dos::FatalIoError(path_, dos::kReadPastEndError);
    std::memcpy(out, bytes_.data() + static_cast<size_t>(position_) * recordSize_, recordSize_);
    ++position_;
  }
  uint32_t ReadMany(void* out, uint32_t maxRecords) override {
    const uint32_t count = std::min(maxRecords, position_ < count_ ? count_ - position_ : 0);
    std::memcpy(out, bytes_.data() + static_cast<size_t>(position_) * recordSize_,
                static_cast<size_t>(count) * recordSize_);
    position_ += count;
    return count;
  }
  bool AtEnd() const override { return position_ >= count_; }
  int Close() override { return 0; }

 private:
  std::string path_;
  uint16_t recordSize_;
  std::vector<uint8_t> bytes_;
  uint32_t count_ = 0;
  uint32_t position_ = 0;
};

}  // namespace

dos::RecordSource* OpenRecordsInMemory(const std::string& path, uint16_t recordSize) {
  return new RecordsInMemory(path, recordSize == 0 ? 1 : recordSize);
}

}  // namespace benchsupport
