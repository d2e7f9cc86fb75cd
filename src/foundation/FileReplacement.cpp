#include "foundation/FileReplacement.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <chrono>
#include <mutex>

#include "foundation/ProcessEnd.h"

const char* const kCutByQuit = "the quit cut it short";
bool (*QuitForcedHook)() = nullptr;
void (*SaveUnderWayHook)(bool underWay) = nullptr;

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

// A save under way: the temporary file of a replacement not yet put in place, and the name
// it was given. The temporary files of the list are removed when the process ends through
// exit() before they are put in place (a fatal error while writing), or by a quit's deadline.
// Every writer is on the main thread; the lock is for the deadline's thread, which takes it for
// good before it ends the process (so no temporary file is made or put in place after it
// looked). Both are never destroyed: the deadline's thread may still look at them while exit()
// runs.
struct Unfinished {
  std::string temporary;  // "" for a save cut short before it made one (never in the list)
  std::string path;
};

std::vector<Unfinished>& UnfinishedSaves() {
  static std::vector<Unfinished>* const list = new std::vector<Unfinished>();
  return *list;
}

std::timed_mutex& UnfinishedLock() {
  static std::timed_mutex* const lock = new std::timed_mutex();
  return *lock;
}

void RemoveTemporaries() {
  std::lock_guard<std::timed_mutex> hold(UnfinishedLock());
  for (const Unfinished& save : UnfinishedSaves()) unlink(save.temporary.c_str());
  UnfinishedSaves().clear();
}

bool QuitForced() { return QuitForcedHook != nullptr && QuitForcedHook(); }

// Takes a save out of the list (the lock held); the last one out ends the saves under way.
void Forget(const std::string& temporary) {
  std::vector<Unfinished>& list = UnfinishedSaves();
  list.erase(std::remove_if(list.begin(), list.end(), [&](const Unfinished& save) { return save.temporary == temporary; }),
             list.end());
  if (list.empty() && SaveUnderWayHook != nullptr) SaveUnderWayHook(false);
}

// Makes the temporary file (its name from the template) and enters it in the list in one step;
// its descriptor, or -1 (errno).
int MakeTemporary(std::string& temporary, const std::string& path) {
  std::vector<Unfinished>& list = UnfinishedSaves();  // made before the exit handler: it outlives it
  std::timed_mutex& lock = UnfinishedLock();
  static const bool hooked = std::atexit(&RemoveTemporaries) == 0;
  (void)hooked;
  std::lock_guard<std::timed_mutex> hold(lock);
  const int fd = mkostemp(&temporary[0], O_CLOEXEC);
  if (fd < 0) return -1;
  if (list.empty() && SaveUnderWayHook != nullptr) SaveUnderWayHook(true);
  list.push_back({temporary, path});
  return fd;
}

void Discard(const std::string& temporary) {
  std::lock_guard<std::timed_mutex> hold(UnfinishedLock());
  unlink(temporary.c_str());
  Forget(temporary);
}

// Saves a quit cut short: each is named in its "not saved" line and its temporary file goes,
// in one step, so that a quit's deadline neither misses nor repeats one.
void DiscardCut(const std::vector<Unfinished>& saves) {
  std::lock_guard<std::timed_mutex> hold(UnfinishedLock());
  NoteCutByQuit();
  for (const Unfinished& save : saves) {
    std::fputs(NotSavedLine(save.path.c_str(), kCutByQuit).c_str(), stdout);
    if (save.temporary.empty()) continue;
    unlink(save.temporary.c_str());
    Forget(save.temporary);
  }
  std::fflush(stdout);
}

// Renames the temporary file over the target and takes it out of the list in one step: 0, or
// the error.
int PutInPlace(const std::string& temporary, const std::string& target) {
  std::lock_guard<std::timed_mutex> hold(UnfinishedLock());
  if (std::rename(temporary.c_str(), target.c_str()) != 0) return errno != 0 ? errno : EIO;
  Forget(temporary);
  return 0;
}

// The stream a writer writes into: its bytes go to the file in pieces of at most
// kWritePiece, handed on to the disk as they come (so that the sync at the end, which no
// signal cuts short, has little left to wait for), and a forced quit stops them between two
// pieces (the stream then fails). It seeks as the file does (a picture writer goes back to
// its header).
const size_t kWritePiece = size_t{1} << 20;

struct PieceStream {
  int fd;
  size_t notHandedOn;  // bytes written since the disk was last given what there is
};

ssize_t WritePieces(void* cookie, const char* data, size_t n) {
  PieceStream& stream = *static_cast<PieceStream*>(cookie);
  size_t done = 0;
  while (done < n) {
    if (QuitForced()) {
      errno = ECANCELED;
      break;
    }
    const ssize_t count = write(stream.fd, data + done, std::min(n - done, kWritePiece));
    if (count < 0 && errno == EINTR) continue;
    if (count <= 0) break;
    done += static_cast<size_t>(count);
    stream.notHandedOn += static_cast<size_t>(count);
    if (stream.notHandedOn >= kWritePiece) {
      sync_file_range(stream.fd, 0, 0, SYNC_FILE_RANGE_WRITE);
      stream.notHandedOn = 0;
    }
  }
  return static_cast<ssize_t>(done);  // fewer than n: the stream fails
}

int SeekPieces(void* cookie, off64_t* offset, int whence) {
  const off_t at = lseek(static_cast<PieceStream*>(cookie)->fd, static_cast<off_t>(*offset), whence);
  if (at < 0) return -1;
  *offset = at;
  return 0;
}

int ClosePieces(void* cookie) { return close(static_cast<PieceStream*>(cookie)->fd); }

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

int FileReplacement::CutShort(const std::string& path, const std::string& temporary) {
  std::vector<Unfinished> cut;
  for (const Pending& file : pending) cut.push_back({file.temporary, file.path});
  pending.clear();
  cut.push_back({temporary, path});
  DiscardCut(cut);
  why = kCutByQuit;
  failed = path;
  return 0;
}

int FileReplacement::Write(const char* path, const FileWriter& writer) {
  const std::string given = path != nullptr ? path : "";
  failed = given;
  if (QuitForced()) return CutShort(given, "");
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
  const int fd = MakeTemporary(temporary, given);
  if (fd < 0) {
    why = Reason(errno);
    return 0;
  }
  fchmod(fd, exists ? (info.st_mode & 07777) : NewFileMode());
  PieceStream stream{fd, 0};
  std::FILE* file =
      fopencookie(&stream, "wb", cookie_io_functions_t{nullptr, &WritePieces, &SeekPieces, &ClosePieces});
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
  if (written && fsync(fd) != 0) {
    written = false;
    error = errno;
  }
  if (std::fclose(file) != 0 && written) {
    written = false;
    error = errno;
  }
  // A second quit stopped the writing: what this replacement wrote is not put in place.
  if (!written && QuitForced()) return CutShort(given, temporary);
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
    if (const int error = PutInPlace(file.temporary, file.target)) {
      why = Reason(error);
      failed = file.path;
      return 0;
    }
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

std::string NotSavedLine(const char* path, const std::string& why) {
  return std::string("\n") + (path != nullptr ? path : "null") + " not saved: " + why + "\n";
}

void ReportNotSaved(const char* path, const std::string& why) {
  if (CutByQuit(why)) return;  // named when the quit cut it
  std::fputs(NotSavedLine(path, why).c_str(), stdout);
}

std::string EndUnfinishedSaves() {
  std::string words;
  // The main thread holds the lock only for a moment, unless it is stopped for good; taken, it
  // is kept: the process ends next.
  if (!UnfinishedLock().try_lock_for(std::chrono::milliseconds(20))) return words;
  for (const Unfinished& save : UnfinishedSaves()) {
    unlink(save.temporary.c_str());
    words += NotSavedLine(save.path.c_str(), kCutByQuit);
  }
  if (!words.empty()) NoteCutByQuit();
  return words;
}
