#include "foundation/FileReplacement.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <thread>

namespace {

// The reason a file operation failed, in words a game's author reads.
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
    case EFBIG:
      return "the file is too large";
    case EISDIR:
      return "a folder has that name";
    case ENAMETOOLONG:
      return "the name is too long";
    case ELOOP:
      return "too many links";
    default:
      return error != 0 ? std::strerror(error) : "it could not be written";
  }
}

// The folder part of a path, up to and including its last '/'; "" for a bare name.
std::string FolderOf(const std::string& path) {
  const size_t slash = path.rfind('/');
  return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

// Temporary files not yet put in place, removed when the process ends through exit() before
// they are (a fatal error while writing), or by a quit's deadline. Every writer is on the main
// thread; the lock is for the deadline's thread.
// Both are never destroyed: the deadline's thread may still look at them while exit() runs.
std::vector<std::string>& Temporaries() {
  static std::vector<std::string>* const list = new std::vector<std::string>();
  return *list;
}

std::mutex& TemporariesLock() {
  static std::mutex* const lock = new std::mutex();
  return *lock;
}

void RemoveTemporaries() {
  std::lock_guard<std::mutex> hold(TemporariesLock());
  for (const std::string& temporary : Temporaries()) unlink(temporary.c_str());
  Temporaries().clear();
}

void Register(const std::string& temporary) {
  std::vector<std::string>& list = Temporaries();  // made before the exit handler: it outlives it
  std::mutex& lock = TemporariesLock();
  static const bool hooked = std::atexit(&RemoveTemporaries) == 0;
  (void)hooked;
  std::lock_guard<std::mutex> hold(lock);
  list.push_back(temporary);
}

void Unregister(const std::string& temporary) {
  std::lock_guard<std::mutex> hold(TemporariesLock());
  std::vector<std::string>& list = Temporaries();
  list.erase(std::remove(list.begin(), list.end(), temporary), list.end());
}

void Discard(const std::string& temporary) {
  unlink(temporary.c_str());
  Unregister(temporary);
}

// The file a name leads to, following symbolic links as opening it would. exists := whether
// it is there (info then describes it). 0, or the error that stops the way.
int FollowLinks(const std::string& path, std::string& target, bool& exists, struct stat& info) {
  std::string current = path;
  for (int hops = 0;; hops++) {
    if (lstat(current.c_str(), &info) != 0) {
      if (errno != ENOENT) return errno;
      exists = false;  // a new file; whether its folder is there shows when the temporary is made
      target = current;
      return 0;
    }
    if (!S_ISLNK(info.st_mode)) {
      exists = true;
      target = current;
      return 0;
    }
    if (hops == 40) return ELOOP;
    std::string link(static_cast<size_t>(info.st_size > 0 ? info.st_size : 255) + 1, '\0');
    const ssize_t n = readlink(current.c_str(), &link[0], link.size());
    if (n < 0) return errno;
    if (static_cast<size_t>(n) >= link.size()) return ENAMETOOLONG;  // changed meanwhile
    link.resize(static_cast<size_t>(n));
    current = link[0] == '/' ? link : FolderOf(current) + link;
  }
}

// The permissions of a new file: 0666 less the umask.
mode_t NewFileMode() {
  const mode_t mask = umask(0);
  umask(mask);
  return 0666 & ~mask;
}

// Makes a rename in the folder survive a crash; a folder that cannot be synced changes nothing.
void SyncFolder(const std::string& target) {
  const std::string folder = FolderOf(target);
  const int fd = open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  fsync(fd);
  close(fd);
}

}  // namespace

FileReplacement::~FileReplacement() {
  for (const Pending& file : pending) Discard(file.temporary);
}

int FileReplacement::Write(const char* path, const FileWriter& writer) {
  const std::string given = path != nullptr ? path : "";
  failed = given;
  if (given.empty() || given.back() == '/') {
    why = "no file name";
    return 0;
  }
  std::string target;
  bool exists = false;
  struct stat info;
  if (const int error = FollowLinks(given, target, exists, info)) {
    why = Reason(error);
    return 0;
  }
  if (exists && !S_ISREG(info.st_mode)) {
    why = S_ISDIR(info.st_mode) ? Reason(EISDIR) : "not a plain file";
    return 0;
  }
  // A file the writer may not change is not replaced either.
  if (exists && access(target.c_str(), W_OK) != 0) {
    why = Reason(errno);
    return 0;
  }
  // A name of its own length, whatever the target's: any name the folder takes can be saved.
  std::string temporary = FolderOf(target) + ".ruv-save-XXXXXX";
  const int fd = mkostemp(&temporary[0], O_CLOEXEC);
  if (fd < 0) {
    why = Reason(errno);
    return 0;
  }
  Register(temporary);
  fchmod(fd, exists ? (info.st_mode & 07777) : NewFileMode());
  std::FILE* file = fdopen(fd, "wb");
  if (file == nullptr) {
    why = Reason(errno);
    close(fd);
    Discard(temporary);
    return 0;
  }
  // The first failure names the reason: the writer's, a write of the stream, the flush to
  // the disk, the close.
  errno = 0;
  bool written = writer && writer(file);
  int error = written ? 0 : errno;
  if (written && std::ferror(file) != 0) {
    written = false;
    error = errno;
  }
  if (written && std::fflush(file) != 0) {
    written = false;
    error = errno;
  }
  if (written && fsync(fileno(file)) != 0) {
    written = false;
    error = errno;
  }
  if (std::fclose(file) != 0 && written) {
    written = false;
    error = errno;
  }
  if (!written) {
    why = Reason(error);
    Discard(temporary);
    return 0;
  }
  pending.push_back({given, target, temporary});
  failed.clear();
  return 1;
}

int FileReplacement::Commit() {
  while (!pending.empty()) {
    const Pending& file = pending.front();
    if (std::rename(file.temporary.c_str(), file.target.c_str()) != 0) {
      why = Reason(errno);
      failed = file.path;
      return 0;
    }
    Unregister(file.temporary);
    SyncFolder(file.target);
    pending.erase(pending.begin());
  }
  return 1;
}

int ReplaceFile(const char* path, const FileWriter& writer, std::string& why) {
  FileReplacement files;
  const int done = files.Write(path, writer) && files.Commit();
  why = done ? "" : files.Why();
  return done;
}

int ReplaceFileWith(const char* path, const char* data, size_t n, std::string& why) {
  return ReplaceFile(
      path, [data, n](std::FILE* file) { return n == 0 || (data != nullptr && std::fwrite(data, 1, n, file) == n); },
      why);
}

int ReplaceFileWith(const char* path, const std::string& bytes, std::string& why) {
  return ReplaceFileWith(path, bytes.data(), bytes.size(), why);
}

void ReportNotSaved(const char* path, const std::string& why) {
  std::printf("\n%s not saved: %s\n", path != nullptr ? path : "null", why.c_str());
}

void RemoveUnfinishedReplacements() {
  std::unique_lock<std::mutex> hold(TemporariesLock(), std::defer_lock);
  // The main thread holds the lock only for a moment, unless it is stopped for good.
  for (int tries = 0; tries < 20 && !hold.try_lock(); ++tries)
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  if (!hold.owns_lock()) return;
  for (const std::string& temporary : Temporaries()) unlink(temporary.c_str());
}
