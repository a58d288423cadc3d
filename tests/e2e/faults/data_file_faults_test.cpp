// Data files that are cut short before the program starts, or that shrink
// while it runs; both read through the searches in this process.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <string>

#include "forms/forms.h"
#include "menu/commands/commands.h"
#include "menu/panel/panel.h"
#include "platform/pc/virtual_pc.h"
#include "tests/e2e/faults/fault_support.h"
#include "text/strings.h"
#include "towndb/search/searches.h"
#include "towndb/towndb.h"

namespace faults {
namespace {

using towndb::kNameRecordSize;
using towndb::kPointRecordSize;

class OpenedFiles {
 public:
  OpenedFiles(int towns, size_t namesBytes, size_t pointsBytes) {
    datawriter::DataImages images = Images(Towns(towns));
    if (namesBytes < images.names.size()) images.names.resize(namesBytes);
    if (pointsBytes < images.points.size()) images.points.resize(pointsBytes);
    WriteBytes(directory_.Path() / "bruvex.xxx", images.names);
    WriteBytes(directory_.Path() / "bruvex.yyy", images.points);
    towndb::OpenNamesFile(directory_.File("bruvex.xxx"));
    towndb::OpenPointsFile(directory_.File("bruvex.yyy"));
  }
  ~OpenedFiles() {
    towndb::CloseNamesFile();
    towndb::ClosePointsFile();
  }
  std::string Names() const { return directory_.File("bruvex.xxx"); }
  std::string Points() const { return directory_.File("bruvex.yyy"); }

 private:
  ScratchDirectory directory_;
};

std::string Trimmed(forms::FieldNumber field) { return text::TrimSpaces(forms::ReadField(field)); }

void Lookup(const std::string& name) {
  forms::WriteField(panel::MessageField, "");
  forms::WriteField(panel::TownNameField, name);
  commands::LookupByName();
}

struct Cut {
  size_t namesTail;   // bytes of the partial last record kept
  size_t pointsTail;
};

class TruncatedMidRecord : public testing::TestWithParam<Cut> {};

TEST_P(TruncatedMidRecord, PartialRecordIsLeftOutOfTheCount) {
  StartMenu();
  const Cut cut = GetParam();
  // Ten towns; the tenth record of each file is cut inside.
  OpenedFiles files(10, 9 * kNameRecordSize + cut.namesTail, 9 * kPointRecordSize + cut.pointsTail);
  EXPECT_EQ(towndb::NameCount(), 9u);
  EXPECT_EQ(towndb::PointCount(), 9u);

  // The last whole name record (its point is the second southernmost,
  // whole too) is found and shown.
  Lookup("TOWN 0008");
  EXPECT_EQ(Trimmed(panel::MessageField), "");
  EXPECT_EQ(Trimmed(panel::ValueField), "5.400") << "value 108 x 50, with the separator of country 44";

  // The name in the cut record is not part of the file: not found, and
  // no read is made past the whole records.
  Lookup("TOWN 0009");
  EXPECT_EQ(Trimmed(panel::MessageField), "Town not found!");
}

INSTANTIATE_TEST_SUITE_P(Cuts, TruncatedMidRecord,
                         testing::Values(Cut{1, 1}, Cut{17, 4}, Cut{39, 8}, Cut{0, 0}));

// The file is cut while open: the next read that needs the lost records
// ends the program with the report and the read-past-end code.
struct Shrink {
  const char* label;
  bool names;           // which file shrinks
  size_t keptBytes;
  void (*command)();
};

void LookUpALateName() { Lookup("TOWN 0090"); }
void ListEverything() {
  forms::WriteField(panel::TownNameField, "TOWN");
  // Enter at each page prompt pages on; the scan reaches the lost part first.
  for (int i = 0; i < 8; ++i) pc::PushKey({13, 0x1C});
  commands::ListByFragment();
}
void NearestInTheLostBand() { commands::FindNearestTown(24800, 27000, 2); }

class ShrinksWhileOpen : public testing::TestWithParam<Shrink> {};

TEST_P(ShrinksWhileOpen, ReadPastTheEndEndsTheProgramWithItsCode) {
  const Shrink shrink = GetParam();
  EXPECT_EXIT(
      {
        StartMenu();
        OpenedFiles files(100, 100 * kNameRecordSize, 100 * kPointRecordSize);
        const std::string path = shrink.names ? files.Names() : files.Points();
        if (::truncate(path.c_str(), static_cast<off_t>(shrink.keptBytes)) != 0) _exit(99);
        shrink.command();
        _exit(0);  // reached only when the lost records were never needed
      },
      testing::ExitedWithCode(100), "I/O error 100 on .*bruvex\\.(xxx|yyy): read past the end");
}

INSTANTIATE_TEST_SUITE_P(
    Commands, ShrinksWhileOpen,
    testing::Values(Shrink{"LookupReadsALostRecord", true, 10 * kNameRecordSize, LookUpALateName},
                    Shrink{"LookupReadsACutRecord", true, 60 * kNameRecordSize + 13, LookUpALateName},
                    Shrink{"ListingRunsIntoTheEnd", true, 37 * kNameRecordSize + 5, ListEverything},
                    Shrink{"NearestBisectsIntoTheEnd", false, 20 * kPointRecordSize, NearestInTheLostBand},
                    Shrink{"NearestScansIntoTheEnd", false, 97 * kPointRecordSize + 2, NearestInTheLostBand}),
    [](const testing::TestParamInfo<Shrink>& info) { return std::string(info.param.label); });

// Records read before the file shrank are not served again after a seek:
// the read goes to the file and finds it cut.
TEST(ShrinksWhileOpenAfterReading, SeekBackIntoRecordsAlreadyReadRereadsTheFile) {
  EXPECT_EXIT(
      {
        StartMenu();
        OpenedFiles files(100, 100 * kNameRecordSize, 100 * kPointRecordSize);
        towndb::SeekPointRecord(0);
        for (int i = 0; i < 20; ++i) towndb::ReadNextPointRecord();  // a run: the buffer holds them all
        if (::truncate(files.Points().c_str(), 10 * kPointRecordSize) != 0) _exit(99);
        towndb::ReadPointRecord(50);
        _exit(0);
      },
      testing::ExitedWithCode(100), "I/O error 100 on .*bruvex\\.yyy: read past the end");
}

}  // namespace
}  // namespace faults
