// How the engine and its tools write every file: the new content is written whole into a
// temporary file of its own in the same folder (a short name of its own, made only when no
// file has it, so that any name the folder takes can be saved and nothing is written through
// a name another program made), flushed to the disk, and only then renamed over the old file.
// A save that fails (a folder that does not exist, a full disk, a file grown past the limit)
// never leaves half a file: the old file stays byte for byte, and the temporary file is
// removed. A second program reading the file meanwhile reads the old one or the new one, whole.
//
// The target is the file a name leads to: a symbolic link is followed (its file is replaced and
// the link stays), and a name that leads to a folder, a named pipe or a device is refused. The
// new file keeps the old one's permission bits (a new one gets 0666 less the umask).
//
// Several files saved together (a description and its bank) are all written before any of
// them is put in place, so that a failure while writing leaves every old file as it was.
//
// A temporary file not yet put in place is also removed when the process ends through exit()
// (a fatal error in the middle of a write). A quit never cuts a save short without a word: a
// save under way when the first request comes completes, however long it takes (the quit
// waits for it), and the new file takes the old one's place. A second request (QuitForcedHook)
// stops a save between two pieces of its writing (a mebibyte each at most) and starts
// none: the old file stays, the temporary file goes, and the save is named on standard output
// ("\n<name> not saved: the quit cut it short\n", every file of a replacement not yet put in
// place), at once or by the quit's deadline (EndUnfinishedSaves).
#pragma once

#include <cstddef>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

// Writes the whole content into the stream it is given (binary, at its start); false when it
// could not. A write the stream itself failed is found without the writer saying so.
using FileWriter = std::function<bool(std::FILE* file)>;

// The why of a save a second quit request cut short.
extern const char* const kCutByQuit;
inline bool CutByQuit(const std::string& why) { return why == kCutByQuit; }

// The platform's quit, for the saves: whether a second request came, and a save under way
// (true when the first temporary file is made, false when the last one is put in place or
// removed). Start-up points them at the platform; null (the default): no quit is ever forced
// and nobody is told.
extern bool (*QuitForcedHook)();
extern void (*SaveUnderWayHook)(bool underWay);

class FileReplacement {
public:
  FileReplacement() = default;
  // Removes every temporary file not put in place.
  ~FileReplacement();
  FileReplacement(const FileReplacement&) = delete;
  FileReplacement& operator=(const FileReplacement&) = delete;

  // Writes the file at path through the writer into a temporary file, flushed to the disk: 1;
  // 0 with the reason (Why) when the name leads to no file that can be written, the folder
  // takes no new file, or the writer or any write failed. Nothing is put in place yet. A
  // second quit request before or while it writes: 0 with kCutByQuit, and this file and every
  // one written before it are named as not saved and forgotten.
  int Write(const char* path, const FileWriter& writer);
  // Every file written renamed over its old one, in the order written: 1; 0 at the first that
  // cannot be put in place (Why).
  int Commit();
  // Why the last Write or Commit failed, in a few words ("no such folder").
  const std::string& Why() const { return why; }
  // The file the last failure was about, as its name was given (of several saved together,
  // the one in the way).
  const std::string& Failed() const { return failed; }

private:
  // Every file of this replacement not yet put in place, and the one at path (its temporary
  // file, or "" before it had one), named as cut short and removed: 0.
  int CutShort(const std::string& path, const std::string& temporary);

  struct Pending {
    std::string path;       // as given
    std::string target;     // the file the name leads to
    std::string temporary;
  };
  std::vector<Pending> pending;
  std::string why;
  std::string failed;
};

// One file written as above and put in place: 1, or 0 with the reason in why.
int ReplaceFile(const char* path, const FileWriter& writer, std::string& why);

// Bytes written as a whole file, as above.
int ReplaceFileWith(const char* path, const char* data, size_t n, std::string& why);
int ReplaceFileWith(const char* path, const std::string& bytes, std::string& why);

// The line a writer of the engine prints when a file is not saved: a line end, the name as
// given ("null" for none), " not saved: ", the reason and a line end.
std::string NotSavedLine(const char* path, const std::string& why);
// Prints it on standard output; nothing for a save a quit cut short, which was named then.
void ReportNotSaved(const char* path, const std::string& why);

// For a process about to end without exit() (a quit's deadline), from any thread: every save
// under way is given up (its temporary file removed, the old file stays) and its "not saved"
// line returned; no save starts or is put in place afterwards. Gives up ("") when the
// writers' lock stays taken.
std::string EndUnfinishedSaves();
