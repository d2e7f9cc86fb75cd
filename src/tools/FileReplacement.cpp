/*
 * Writes files through a temporary file in the target's folder and renames them into place. Write
 * checks the name, creates the temporary with mkstemp, gives it the old file's permissions, lets
 * the caller's writer fill it, flushes it to disk and queues it. Commit renames the queued files
 * in order, and the destructor unlinks those still queued. Failures set why and failed, which the
 * caller reads back.
 */
#include "tools/FileReplacement.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>

#include "foundation/TextHelpers.h"

namespace {

// The reason a file operation failed, in the editors' words.
std::string Reason(int error) {
  switch (error) {
    case ENOENT:
    case ENOTDIR:
      return "no such folder";
    case EACCES:
    case EPERM:
    case EROFS:
      return "not allowed to write there";
    case ENOSPC:
    case EDQUOT:
      return "the disk is full";
    case EISDIR:
      return "a folder has that name";
    case ENAMETOOLONG:
      return "the name is too long";
    default:
      // errno 0 means the writer failed without a system error, so a plain reason is given
      // instead.
      return error != 0 ? std::strerror(error) : "it could not be written";
  }
}

// The permissions a new file gets: those of the file it replaces, else the usual ones.
mode_t ModeFor(const std::string& path) {
  struct stat old;
  if (stat(path.c_str(), &old) == 0 && S_ISREG(old.st_mode)) return old.st_mode & 07777;
  // umask can only be read by setting it, so it is set to 0 and restored at once; with a mask of
  // 022 the mode is 0644.
  const mode_t mask = umask(0);
  umask(mask);
  return 0666 & ~mask;
}

// The written file reaches the disk before it takes the old one's place.
bool Flush(const std::string& path) {
  const int fd = open(path.c_str(), O_RDONLY);
  if (fd < 0) return false;
  const bool flushed = fsync(fd) == 0;
  // close runs even when fsync failed, so the descriptor is always released.
  return close(fd) == 0 && flushed;
}

}  // namespace

FileReplacement::~FileReplacement() {
  for (const Pending& file : pending) unlink(file.temporary.c_str());
}

int FileReplacement::Write(const char* path, const std::function<bool(const char* temporary)>& writer) {
  const std::string target = path != nullptr ? path : "";
  const size_t slash = target.rfind('/');
  // Example: "maps/a.dat" gives folder "maps/" and name "a.dat"; "a.dat" gives folder "", so the
  // temporary is made in the current folder.
  const std::string folder = slash == std::string::npos ? "" : target.substr(0, slash + 1);
  const std::string name = slash == std::string::npos ? target : target.substr(slash + 1);
  // failed is set before any check so that every early return names the target; it is cleared only
  // on success.
  failed = target;
  if (name.empty()) {
    why = "no file name";
    return 0;
  }
  struct stat existing;
  if (stat(target.c_str(), &existing) == 0 && S_ISDIR(existing.st_mode)) {
    why = Reason(EISDIR);
    return 0;
  }
  // A name of its own length, whatever the target's: any name the folder takes can be saved.
  std::string temporary = folder + ".ruv-save-XXXXXX";
  // mkstemp replaces the six Xs in place, which is why the string's own writable buffer is passed.
  const int fd = mkstemp(&temporary[0]);
  if (fd < 0) {
    why = Reason(errno);
    return 0;
  }
  fchmod(fd, ModeFor(target));
  close(fd);
  // errno is cleared so that a stale value is not taken for the writer's error, and it is read at
  // once, before Flush or unlink can change it.
  errno = 0;
  bool written = writer && writer(temporary.c_str());
  const int error = errno;
  if (written && !Flush(temporary)) written = false;
  if (!written) {
    why = Reason(error != 0 ? error : errno);
    unlink(temporary.c_str());
    return 0;
  }
  pending.push_back({target, temporary});
  failed.clear();
  return 1;
}

int FileReplacement::Commit() {
  while (!pending.empty()) {
    const Pending& file = pending.front();
    // Files renamed before a failure stay in place; the failing one and those after it stay
    // queued, and the destructor unlinks them.
    if (std::rename(file.temporary.c_str(), file.path.c_str()) != 0) {
      why = Reason(errno);
      failed = file.path;
      return 0;
    }
    pending.erase(pending.begin());
  }
  return 1;
}

int ReplaceFile(const char* path, const std::function<bool(const char* temporary)>& writer, std::string& why) {
  FileReplacement files;
  // Commit runs only when Write succeeded; if the rename fails, the destructor of files removes
  // the temporary.
  const int done = files.Write(path, writer) && files.Commit();
  why = done ? "" : files.Why();
  return done;
}

int ReplaceFileWith(const char* path, const std::string& bytes, std::string& why) {
  // WriteWholeFile takes an int length, so a larger buffer is refused before anything is written.
  if (bytes.size() > static_cast<size_t>(INT_MAX)) {
    why = "too large";
    return 0;
  }
  return ReplaceFile(
      path, [&bytes](const char* temporary) {
        return WriteWholeFile(temporary, bytes.data(), static_cast<int>(bytes.size()));
      },
      why);
}
