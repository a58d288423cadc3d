// Shared by the benchmarks: the real data the build wrote, generated data
// files of any size, the menu machine, a front end that feeds keys and can
// watch what is presented, and the plain-pread floors the searches are
// measured against.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "platform/host/host.h"
#include "platform/pc/virtual_pc.h"
#include "towndb/towndb.h"

namespace bench {

std::string RealDataDirectory();
std::string ProgramBinary();
std::string TrivialOpenBinary();

// The menu's start-up in English (country 44) with no mouse and no data
// files, on the bench front end.
void StartMenu();

// In the key list of the bench front end: a wait in which nothing arrives.
constexpr pc::KeyStroke kNoKey{0xFF, 0xFF};

class BenchFrontEnd : public host::FrontEnd {
 public:
  bool Start() override { return true; }
  void Present() override {
    if (onPresent) onPresent();
  }
  bool WaitForInput(int64_t) override;
  int64_t NowMs() override { return ++clock_; }
  void Stop() override {}
  host::GraphicsSupport Graphics() const override { return host::GraphicsSupport::All; }

  std::vector<pc::KeyStroke> keys;  // handed out one per wait, then Esc
  size_t next = 0;
  std::function<void()> onPresent;

 private:
  int64_t clock_ = 0;
};
BenchFrontEnd& FrontEnd();

// The data files open in this process for the duration.
class OpenFiles {
 public:
  OpenFiles(const std::string& names, const std::string& points);
  ~OpenFiles();
  OpenFiles(const OpenFiles&) = delete;
  OpenFiles& operator=(const OpenFiles&) = delete;
};

// The real data.
std::string RealNames();
std::string RealPoints();

// Generated data of n entries spread evenly over the country, written once
// per size into a scratch directory; returns the directory.
std::filesystem::path GeneratedData(uint32_t n);

// Every record of the files, read once (for sampling and for SQLite).
std::vector<towndb::NameRecord> AllNames(const std::string& path);
std::vector<towndb::PointRecord> AllPoints(const std::string& path);

// Evenly spaced samples: names to look up, town positions to search near.
std::vector<std::string> SampleNames(const std::vector<towndb::NameRecord>& names, size_t count);
std::vector<towndb::PointRecord> SampleTowns(const std::vector<towndb::PointRecord>& points, size_t count);

// The floors: the same algorithms on a plain file descriptor, nothing
// else. Each returns something derived from what it read so that the
// compiler cannot drop the work.
struct RawFiles {
  int names = -1;
  int points = -1;
  uint32_t nameCount = 0;
  uint32_t pointCount = 0;
  RawFiles(const std::string& namesPath, const std::string& pointsPath);
  ~RawFiles();
  RawFiles(const RawFiles&) = delete;
  RawFiles& operator=(const RawFiles&) = delete;
};
// Bisection by name with one pread per probe, then the linked point record.
uint32_t FloorLookup(const RawFiles& files, const std::string& key35);
// One buffered sequential read of the names file with the substring test;
// the number of matches.
uint32_t FloorListing(const RawFiles& files, const std::string& fragment);
// Latitude bisection with pread, then a buffered read of the band with the
// candidate test and distance; the best record's name index (or 65535).
uint32_t FloorNearest(const RawFiles& files, uint16_t latitude, uint16_t longitude, uint8_t radius);
// The map's band: bisection plus a buffered read of [latLow, latHigh),
// counting the records inside the window.
uint32_t FloorBand(const RawFiles& files, uint16_t latLow, uint16_t latHigh, uint16_t lonLow, uint16_t lonHigh);

}  // namespace bench
