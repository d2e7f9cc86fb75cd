// How the editors write their files: each file is written whole into a temporary file of its
// own in the same folder (a short name of its own, so that any name the folder takes can be
// saved), which is then renamed over the old one. A save that fails (a folder
// that does not exist, a full disk) or a process killed while writing never leaves half a file:
// the old file stays as it was, and the temporary file is removed.
//
// Several files saved together (a description and its bank) are all written before any of
// them is put in place, so that a failure while writing leaves every old file as it was.
#pragma once

#include <functional>
#include <string>
#include <vector>

class FileReplacement {
public:
  FileReplacement() = default;
  // Removes every temporary file not put in place.
  ~FileReplacement();
  FileReplacement(const FileReplacement&) = delete;
  FileReplacement& operator=(const FileReplacement&) = delete;

  // Writes the file at path through the writer, which writes the temporary file whose name it
  // is given and says whether it wrote it whole. 1 when written; 0 with the reason (Why) when
  // the folder takes no new file or the writer failed. Nothing is put in place yet.
  int Write(const char* path, const std::function<bool(const char* temporary)>& writer);
  // Every file written renamed over its old one, in the order written: 1; 0 at the first that
  // cannot be put in place (Why).
  int Commit();
  // Why the last Write or Commit failed, in a few words ("no such folder").
  const std::string& Why() const { return why; }
  // The file the last failure was about (of several saved together, the one in the way).
  const std::string& Failed() const { return failed; }

private:
  struct Pending {
    std::string path;
    std::string temporary;
  };
  std::vector<Pending> pending;
  std::string why;
  std::string failed;
};

// One file written as above and put in place: 1, or 0 with the reason in why.
int ReplaceFile(const char* path, const std::function<bool(const char* temporary)>& writer, std::string& why);

// Bytes written as a whole file, as above.
int ReplaceFileWith(const char* path, const std::string& bytes, std::string& why);
