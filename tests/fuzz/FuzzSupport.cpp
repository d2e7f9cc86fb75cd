/*
 * Sets up a confined working folder and a headless engine for fuzz targets, then hands each input
 * to the engine as a file. StartWith rewrites libFuzzer's arguments to absolute paths while
 * collecting the folders it may write, makes a fresh folder under /tmp and changes into it, and
 * locks writes to those folders with Landlock unless the run only starts other processes. It then
 * starts the engine and makes engine-decided ends throw ProcessEnded. Afterwards WriteInput puts
 * each input into the sandbox and ClearSandbox empties it. Both rely on StartWith having run
 * first, since the shared sandbox path is empty until then.
 */
#include "FuzzSupport.h"

#include <fcntl.h>
#include <ftw.h>
#include <linux/landlock.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <SDL/SDL.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "engine/GraphAPI.h"
#include "engine/SceneManager.h"
#include "foundation/ProcessEnd.h"
#include "scene/xqFont.h"

namespace fuzz {
namespace {

// Absolute path of the sandbox folder. It stays empty until StartWith, and ClearSandbox does
// nothing while it is empty.
std::string sandbox;

// Installed as EndProcessHook, so an engine end unwinds to CatchEnd, which returns the code.
[[noreturn]] void ThrowEnd(int code) { throw ProcessEnded{code}; }

std::string Absolute(const std::string& path, const std::string& base) {
  // "corpus" with base "/w" gives "/w/corpus"; an empty or already absolute path is returned
  // unchanged.
  return path.empty() || path[0] == '/' ? path : base + "/" + path;
}

std::string FolderOf(const std::string& path) {
  const size_t slash = path.find_last_of('/');
  // "/a/b" gives "/a", "/a" gives "/" (the root is kept when the slash is first), and "a" gives
  // ".".
  return slash == std::string::npos ? "." : path.substr(0, slash == 0 ? 1 : slash);
}

bool IsFolder(const std::string& path) {
  struct stat info;
  return stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

// libFuzzer's own paths are relative to the folder it was started in: they are made
// absolute before the change into the sandbox, an artifact prefix is added where none was
// given (libFuzzer's default is that folder), and the folders it may write are collected.
// Runs that only start other processes (-jobs, -fork, -merge, ...) are left as they are and
// not confined: their children confine themselves.
bool RewriteArguments(int* argc, char*** argv, const char* seedFolder, const char* dictionary,
                      std::vector<std::string>& writable) {
  char cwd[4096];
  if (getcwd(cwd, sizeof cwd) == nullptr) return false;
  // Static because the rewritten argv points into these strings after the call returns.
  static std::vector<std::string> texts;
  static std::vector<char*> pointers;
  bool confine = true, hasArtifactPrefix = false, hasDictionary = false;
  int folders = 0, files = 0;
  for (int i = 0; i < *argc; ++i) {
    std::string arg = (*argv)[i];
    for (const char* orchestrator : {"-jobs=", "-workers=", "-fork=", "-merge=", "-minimize_crash=",
                                     "-cleanse_crash=", "-set_cover_merge="})
      if (arg.rfind(orchestrator, 0) == 0 && arg != std::string(orchestrator) + "0") confine = false;
    // Index 0 is the program name; other arguments not starting with '-' are corpus folders or
    // single input files.
    if (i > 0 && !arg.empty() && arg[0] != '-') {
      arg = Absolute(arg, cwd);
      if (IsFolder(arg)) {
        writable.push_back(arg);
        ++folders;
      } else {
        ++files;
      }
    }
    for (const char* flag : {"-artifact_prefix=", "-exact_artifact_path=", "-dict="}) {
      const size_t length = std::strlen(flag);
      if (arg.compare(0, length, flag) != 0) continue;
      arg = flag + Absolute(arg.substr(length), cwd);
      // "-exact_artifact_path=/w/crash" makes "/w" writable; a dictionary is only read.
      if (std::strcmp(flag, "-dict=") != 0) writable.push_back(FolderOf(arg.substr(length)));
      if (std::strcmp(flag, "-artifact_prefix=") == 0) hasArtifactPrefix = true;
      if (std::strcmp(flag, "-dict=") == 0) hasDictionary = true;
    }
    texts.push_back(arg);
  }
  // An empty dictionary name adds no flag.
  if (!hasDictionary && *dictionary != '\0') texts.push_back(std::string("-dict=") + dictionary);
  // Read only: libFuzzer writes new inputs into the first folder, never into later ones.
  if (folders > 0 && files == 0 && IsFolder(seedFolder) &&
      std::find(texts.begin(), texts.end(), seedFolder) == texts.end())
    texts.push_back(seedFolder);
  if (!hasArtifactPrefix) {
    texts.push_back(std::string("-artifact_prefix=") + cwd + "/");
    writable.push_back(cwd);
  }
  // Pointers are taken only after texts stops growing, since a later push_back could move the
  // strings.
  for (std::string& text : texts) pointers.push_back(&text[0]);
  pointers.push_back(nullptr);
  *argc = static_cast<int>(texts.size());
  *argv = pointers.data();
  return confine;
}

// If the folder cannot be opened, its rule is skipped and writes there stay denied.
void AllowBeneath(int rules, const std::string& folder, __u64 access) {
  struct landlock_path_beneath_attr beneath {};
  beneath.allowed_access = access;
  beneath.parent_fd = open(folder.c_str(), O_PATH | O_CLOEXEC);
  if (beneath.parent_fd < 0) return;
  syscall(SYS_landlock_add_rule, rules, LANDLOCK_RULE_PATH_BENEATH, &beneath, 0);
  close(beneath.parent_fd);
}

// Landlock: writing (making, changing, removing files and folders) only beneath the given
// folders, and removing empty folders beneath the sandbox's parent (the sandbox itself goes
// at exit); reading stays free. Nothing but a note on a kernel without it.
void ConfineWrites(const std::vector<std::string>& folders) {
  // Asks the kernel for its Landlock ABI version; below 1 means Landlock is absent or disabled.
  const long abi = syscall(SYS_landlock_create_ruleset, nullptr, 0, LANDLOCK_CREATE_RULESET_VERSION);
  if (abi < 1) {
    std::fprintf(stderr, "fuzz: no Landlock here; the sandbox folder is not enforced\n");
    return;
  }
  __u64 writes = LANDLOCK_ACCESS_FS_WRITE_FILE | LANDLOCK_ACCESS_FS_REMOVE_DIR |
                 LANDLOCK_ACCESS_FS_REMOVE_FILE | LANDLOCK_ACCESS_FS_MAKE_CHAR | LANDLOCK_ACCESS_FS_MAKE_DIR |
                 LANDLOCK_ACCESS_FS_MAKE_REG | LANDLOCK_ACCESS_FS_MAKE_SOCK | LANDLOCK_ACCESS_FS_MAKE_FIFO |
                 LANDLOCK_ACCESS_FS_MAKE_BLOCK | LANDLOCK_ACCESS_FS_MAKE_SYM;
#ifdef LANDLOCK_ACCESS_FS_REFER
  // REFER and TRUNCATE are added only on ABIs that know them, so the ruleset is not created with
  // rights the kernel cannot handle.
  if (abi >= 2) writes |= LANDLOCK_ACCESS_FS_REFER;
#endif
#ifdef LANDLOCK_ACCESS_FS_TRUNCATE
  if (abi >= 3) writes |= LANDLOCK_ACCESS_FS_TRUNCATE;
#endif
  struct landlock_ruleset_attr ruleset {};
  ruleset.handled_access_fs = writes;
  const int rules = static_cast<int>(syscall(SYS_landlock_create_ruleset, &ruleset, sizeof ruleset, 0));
  if (rules < 0) {
    std::perror("fuzz: landlock_create_ruleset");
    std::abort();
  }
  for (const std::string& folder : folders) AllowBeneath(rules, folder, writes);
  // The sandbox's parent gets only REMOVE_DIR, enough for the rmdir at exit.
  AllowBeneath(rules, FolderOf(sandbox), LANDLOCK_ACCESS_FS_REMOVE_DIR);
  // The kernel lets an unprivileged process restrict itself only after no_new_privs is set.
  if (prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) != 0 || syscall(SYS_landlock_restrict_self, rules, 0) != 0) {
    std::perror("fuzz: landlock_restrict_self");
    std::abort();
  }
  close(rules);
}

int RemoveEntry(const char* path, const struct stat*, int, struct FTW* walk) {
  // Level 0 is the sandbox itself, which is kept. FTW_DEPTH visits children before their folder,
  // so each folder is already empty when it is removed.
  if (walk->level > 0) remove(path);
  return 0;
}

void RemoveSandbox() {
  ClearSandbox();
  rmdir(sandbox.c_str());
}

void StartEngine() {
  setenv("SDL_VIDEODRIVER", "dummy", 1);
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  // The dummy drivers set above let SDL start without a display or a sound device.
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_AUDIO | SDL_INIT_TIMER) != 0) std::abort();
  GraphAPI::Init(320, 200, 32, 0, 0);
  GraphAPI::DefaultFontCloser = [] { DefaultFont.Close(); };
  const char* font = std::getenv("RUV_FONT");
  DefaultFont.Open(font != nullptr ? font : "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", 12);
  DefaultFont.MakeGlyphs(250, 250, 250);
  SceneManager::Current = new SceneManager();
}

}  // namespace

void StartWith(int* argc, char*** argv, const char* seedFolder, const char* dictionary) {
  std::vector<std::string> writable;
  const bool confine = RewriteArguments(argc, argv, seedFolder, dictionary, writable);
  char pattern[] = "/tmp/ruv-fuzz-XXXXXX";
  if (mkdtemp(pattern) == nullptr || chdir(pattern) != 0) {
    std::perror("fuzz: sandbox");
    std::abort();
  }
  sandbox = pattern;
  std::atexit(RemoveSandbox);
  writable.push_back(sandbox);
  // Confinement comes after mkdtemp, so the sandbox exists when AllowBeneath opens it.
  if (confine) ConfineWrites(writable);
  StartEngine();
  EndProcessHook = &ThrowEnd;
}

const char* WriteInput(const std::string& name, const uint8_t* data, size_t size) {
  // For "a/b/c" this makes "a", then "a/b". A failure because a folder already exists is ignored.
  for (size_t slash = name.find('/'); slash != std::string::npos; slash = name.find('/', slash + 1))
    mkdir(name.substr(0, slash).c_str(), 0755);
  std::FILE* file = std::fopen(name.c_str(), "wb");
  if (file == nullptr) std::abort();
  if (size > 0) std::fwrite(data, 1, size, file);
  std::fclose(file);
  // Static so the returned pointer stays valid until the next call overwrites it.
  static std::string last;
  last = name;
  return last.c_str();
}

void ClearSandbox() {
  // FTW_PHYS does not follow symbolic links, so links are removed and their targets are left
  // alone. Up to 16 descriptors are held open at a time.
  if (!sandbox.empty()) nftw(sandbox.c_str(), RemoveEntry, 16, FTW_DEPTH | FTW_PHYS);
}

}  // namespace fuzz
