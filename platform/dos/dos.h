// DOS services of the virtual PC: command line, environment, country,
// record files, the data-file search, exit with handlers.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace dos {

// Exit code for a read past the end of a data file (a file that shrank while
// the program ran): the classic "disk read error" number.
constexpr int kReadPastEndError = 100;
// Exit code when the program's own embedded tables fail their checksum.
constexpr int kIntegrityFailure = 3;
// Exit code when a snapshot (a picture or a screen written to a file) could
// not be written.
constexpr int kOutputNotWritten = 4;
// Exit code when the display or the terminal went away during a session.
constexpr int kSessionLost = 6;

// The command line as DOS passes it: words split at blanks and control
// characters, no quoting. Front-end words (--headless and so on) have been
// taken out by the platform before.
void SetCommandLine(const std::vector<std::string>& words);
const std::vector<std::string>& CommandLineWords();

std::optional<std::string> Environment(const std::string& name);

// INT 21h 38h: the current country code. On Linux taken from the locale's
// territory (LC_ALL, then LC_MESSAGES, then LANG); see country.cpp.
uint16_t CountryCode();
uint16_t CountryCodeOfLocale(const std::string& locale);  // "it_IT.UTF-8" -> 39

// A line for standard error, its control characters written as escapes
// (text/printable.h). While a full-screen front end owns the terminal the
// line is held back and written when the program ends.
void WriteStandardError(std::string_view line);

// A write to standard output or to a file failed: one line on standard
// error names what and why, and the program's exit code becomes the error
// number (the first one reported).
void ReportWriteFailure(std::string_view what, int errorNumber);

// A file the program was asked to write could not be: the line goes to
// standard error and the exit code becomes exitCode, unless an earlier
// failure already chose one.
void ReportFailedFile(std::string_view line, int exitCode);

// Makes bytes the whole content of the file at path: written into a new
// file beside it (O_EXCL, O_NOFOLLOW, O_CLOEXEC) that is renamed over it
// once complete, so a failure leaves the file as it was and nothing else
// behind. A path that is a symbolic link, a folder, a device or a FIFO is
// refused, as is one whose folder does not exist. False with the reason.
// write is a stand-in for the write system call (null: the system call),
// which a test makes fail on purpose.
using WriteCall = std::ptrdiff_t (*)(int fd, const void* data, std::size_t size);
bool ReplaceFile(const std::string& path, std::string_view bytes, std::string& reason, WriteCall write = nullptr);

// Writes all of text to the descriptor, going on after an interrupted
// write; false with errno set when a write fails (EIO for one that wrote
// nothing). It allocates nothing, so a signal handler may call it. write is
// a stand-in for the write system call, as for ReplaceFile.
bool WriteAll(int fd, std::string_view text, WriteCall write = nullptr);

// Writes all of text to the descriptor, reporting a failure as above
// (what names it in the report). False when it failed.
bool WriteAllOrReport(int fd, std::string_view text, std::string_view what);

// Seed for the pseudo-random generator from the date and time of day.
uint32_t ClockSeed();

// Exit handlers run in reverse order of installation, then the front end
// gives the display back, then a pending I/O error report is written, and
// the run ends as the exit policy says.
using ExitHandler = void (*)();
void InstallExitHandler(ExitHandler handler);
[[noreturn]] void Exit(int code);

// How a run ends once Exit has done its work: the process ends (the
// default), or a harness that runs the program many times in one process
// (a fuzzer) ends the run its own way and goes on with the next.
struct ExitPolicy {
  // Called with the exit code after the exit state is put back as at the
  // start; it must not return (it unwinds to the harness). Null: the
  // process ends with that code.
  void (*endRun)(int code) = nullptr;
  // False: the lines for standard error are dropped, not held or written.
  bool writeReports = true;
};
void SetExitPolicy(const ExitPolicy& policy);

// Ends the program with a one-line report naming the file and the error
// (the system's text for it unless a reason is given); the exit code is
// the error number.
[[noreturn]] void FatalIoError(std::string_view path, int errorNumber, std::string_view reason = {});

// Directory search for a data file: the bare name, then PATH, then APPEND
// (entries split at ':' and joined with '/'), then the installed data
// directories. Only regular files count: directories, FIFOs, devices and
// sockets are skipped. Empty when not found.
std::string FindDataFile(std::string_view name);
// The installed data directories: the one beside the program
// (<bindir>/../share/bruvex), then the one fixed at build time.
std::vector<std::string> InstalledDataDirectories();
// Where FindDataFile looks, for a message: "the current directory, PATH,
// APPEND and /usr/share/bruvex".
std::string DataSearchPlaces();
// The directory of the running program (symbolic links resolved); empty
// when the system does not say.
std::string ExecutableDirectory();
// A path relative to that directory, resolved ("../share/bruvex" from
// /opt/bruvex/bin is /opt/bruvex/share/bruvex); empty when it is unknown.
std::string PathBesideProgram(std::string_view relative);

// The records of a data file opened read-only with a fixed record size,
// wherever they come from: the file on disk, or records a harness holds in
// memory. Every failure ends the program through FatalIoError.
class RecordSource {
 public:
  virtual ~RecordSource() = default;
  virtual const std::string& Path() const = 0;  // as opened, for reports
  virtual uint32_t Count() const = 0;           // whole records; a partial tail is ignored
  virtual void Seek(uint32_t index) = 0;
  // The record at the current position into out (recordSize bytes), and on.
  virtual void Read(void* out) = 0;
  // Up to maxRecords records from the current position into out, and on;
  // how many (0 at the end).
  virtual uint32_t ReadMany(void* out, uint32_t maxRecords) = 0;
  virtual bool AtEnd() const = 0;  // the position is past the last record
  // 0, or the error number of a failed close.
  virtual int Close() = 0;
};

// Where OpenRecordFile's records come from: a harness's opener, or (null,
// the default) the file on disk. The disk's: only a regular file opens,
// and the open itself never waits on another; reads right after a seek
// are single positioned reads, and a run of sequential reads goes through
// a buffer.
using RecordSourceOpener = RecordSource* (*)(const std::string& path, uint16_t recordSize);
void SetRecordSourceOpener(RecordSourceOpener opener);

RecordSource* OpenRecordFile(const std::string& path, uint16_t recordSize);
uint32_t RecordCount(const RecordSource* file);
void SeekRecord(RecordSource* file, uint32_t index);
void ReadRecord(RecordSource* file, void* out);
uint32_t ReadRecords(RecordSource* file, void* out, uint32_t maxRecords);
bool AtEnd(const RecordSource* file);
// Closes and frees; a failed close ends the program through FatalIoError.
void CloseRecordFile(RecordSource* file);

// A read-only file whose failures come back to the caller instead of ending
// the program, for data the program can do without. Only a regular file
// opens, and the open never waits (a FIFO or device is refused).
struct BoundedFile;
// nullptr when the file cannot be opened, with the reason.
BoundedFile* OpenBoundedFile(const std::string& path, std::string& reason);
uint64_t BoundedFileSize(const BoundedFile* file);  // as it was at the open
// Exactly size bytes at offset; false when they lie beyond the size at the
// open, or the read fails or comes short (the file shrank).
bool ReadBoundedFile(BoundedFile* file, uint64_t offset, void* out, size_t size);
void CloseBoundedFile(BoundedFile* file);

}  // namespace dos
