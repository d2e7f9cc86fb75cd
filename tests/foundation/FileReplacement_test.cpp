// Every file the engine and the editors write replaces the old one only once written whole: a
// writer that fails half-way, a full disk, a folder that does not exist, a folder, a pipe or a
// device in the file's place, an end of the process in the middle of a write, or a second quit
// request leave every old file as it was and no temporary file behind.
#include "foundation/FileReplacement.h"

#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "foundation/TempFolderTest.h"
#include "support/ChildRun.h"

namespace {

class FileReplacementTest : public TempFolderTest {
protected:
  // Every name in the folder, sorted.
  std::vector<std::string> Names() const {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(dir)) names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }
  // A writer that writes the text into the stream it is given, then says whether it succeeded.
  static FileWriter Writer(const std::string& text, bool succeeds = true) {
    return [text, succeeds](std::FILE* file) {
      std::fwrite(text.data(), 1, text.size(), file);
      return succeeds;
    };
  }
};

TEST_F(FileReplacementTest, AWholeFileReplacesTheOldOneAndKeepsItsPermissions) {
  const std::string path = Write("walk.ptf", "old");
  chmod(path.c_str(), 0640);
  std::string why = "unset";
  EXPECT_EQ(ReplaceFile(path.c_str(), Writer("new text"), why), 1);
  EXPECT_EQ(why, "");
  EXPECT_EQ(Read(path), "new text");
  struct stat written;
  ASSERT_EQ(stat(path.c_str(), &written), 0);
  EXPECT_EQ(written.st_mode & 07777, 0640u);
  EXPECT_EQ(Names(), std::vector<std::string>{"walk.ptf"});

  // A new file gets the usual permissions: 0666 less the umask.
  const mode_t mask = umask(022);
  EXPECT_EQ(ReplaceFileWith(Path("fresh.txt").c_str(), std::string("a\0b", 3), why), 1);
  umask(mask);
  EXPECT_EQ(Read(Path("fresh.txt")), std::string("a\0b", 3));
  ASSERT_EQ(stat(Path("fresh.txt").c_str(), &written), 0);
  EXPECT_EQ(written.st_mode & 07777, 0644u);
  EXPECT_EQ(ReplaceFileWith(Path("fresh.txt").c_str(), "", 0, why), 1);
  EXPECT_EQ(Read(Path("fresh.txt")), "");
}

TEST_F(FileReplacementTest, FailuresLeaveTheOldFileAndNoTemporaryFile) {
  const std::string path = Write("walk.ptf", "old");
  std::filesystem::create_directory(Path("rooms"));
  const std::string pipe = Path("pipe");
  ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
  // A writer whose stream fails under it (its file's descriptor closed): what it wrote is not
  // taken, whatever it says.
  const FileWriter failingStream = [](std::FILE* file) {
    std::fputs("half", file);
    std::fflush(file);
    for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) {
      std::error_code error;
      if (std::filesystem::read_symlink(entry.path(), error).filename().string().rfind(".ruv-save-", 0) == 0)
        close(std::stoi(entry.path().filename().string()));
    }
    std::fputs("rest", file);
    return true;
  };
  struct {
    std::string path;
    FileWriter writer;
    const char* why;
  } cases[] = {
      {path, Writer("half of the n", false), "it could not be written"},
      {path, nullptr, "it could not be written"},
      {path, failingStream, "Bad file descriptor"},
      {Path("missing/walk.ptf"), Writer("new"), "no such folder"},
      {Path("walk.ptf/x"), Writer("new"), "no such folder"},
      {Path("rooms"), Writer("new"), "a folder has that name"},
      {pipe, Writer("new"), "not a plain file"},  // at once: nothing waits for a reader
      {"/dev/null", Writer("new"), "not a plain file"},
      {Path("rooms/"), Writer("new"), "no file name"},
      {"", Writer("new"), "no file name"},
  };
  for (const auto& c : cases) {
    std::string why;
    EXPECT_EQ(ReplaceFile(c.path.c_str(), c.writer, why), 0) << c.path;
    EXPECT_EQ(why, c.why) << c.path;
  }
  std::string why;
  EXPECT_EQ(ReplaceFile(nullptr, Writer("new"), why), 0);
  EXPECT_EQ(why, "no file name");
  // A file the writer may not change stays as it is (root may change any).
  chmod(path.c_str(), 0444);
  if (geteuid() != 0) {
    EXPECT_EQ(ReplaceFile(path.c_str(), Writer("new"), why), 0);
    EXPECT_EQ(why, "not allowed to write there");
  }
  chmod(path.c_str(), 0644);
  EXPECT_EQ(Read(path), "old");
  EXPECT_EQ(Names(), (std::vector<std::string>{"pipe", "rooms", "walk.ptf"}));
  EXPECT_TRUE(std::filesystem::is_empty(Path("rooms")));
}

// A full disk, as a file size limit makes it: the write fails past the limit, the old file
// stays byte for byte and the temporary file goes; a new file is not made at all.
TEST_F(FileReplacementTest, AFullDiskLeavesTheOldFileWhole) {
  const std::string old(3000, 'o');
  const std::string path = Write("save.db", old);
  const ruvtest::ChildResult r = ruvtest::RunInChild([this, &path] {
    struct rlimit limit = {8192, 8192};
    signal(SIGXFSZ, SIG_IGN);
    if (setrlimit(RLIMIT_FSIZE, &limit) != 0) return;
    std::string why;
    const std::string big(100000, 'n');
    int done = ReplaceFileWith(path.c_str(), big, why);
    std::printf("%d %s|", done, why.c_str());
    done = ReplaceFileWith(Path("new.db").c_str(), big, why);
    std::printf("%d %s", done, why.c_str());
  });
  EXPECT_EQ(r.out, "0 the file is too large|0 the file is too large");
  EXPECT_EQ(Read(path), old);
  EXPECT_EQ(Names(), std::vector<std::string>{"save.db"});
}

// A process that ends in the middle of a write (a fatal error ends it through exit) leaves no
// temporary file either.
TEST_F(FileReplacementTest, AnEndInTheMiddleOfAWriteLeavesNoTemporaryFile) {
  const std::string path = Write("save.db", "old");
  const ruvtest::ChildResult r = ruvtest::RunInChild([&path] {
    std::string why;
    ReplaceFile(path.c_str(), [](std::FILE* file) {
      std::fputs("half", file);
      std::fflush(file);
      std::printf("writing");
      std::exit(1);
      return true;
    }, why);
  });
  EXPECT_EQ(r.out, "writing");
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_EQ(Read(path), "old");
  EXPECT_EQ(Names(), std::vector<std::string>{"save.db"});
}

// A name that is a symbolic link is written through, as opening it would: the file it leads
// to is replaced (also a new one where a dangling link points) and the link stays a link. A
// link to a folder is a folder.
TEST_F(FileReplacementTest, LinksAreFollowedToTheFileTheyLeadTo) {
  std::filesystem::create_directory(Path("real"));
  const std::string file = Write("real/save.db", "old");
  std::filesystem::create_symlink("real/save.db", Path("link.db"));
  std::filesystem::create_symlink("link.db", Path("chain.db"));
  std::filesystem::create_symlink("real/new.db", Path("dangling.db"));
  std::filesystem::create_symlink("real", Path("folder.db"));
  std::string why;
  EXPECT_EQ(ReplaceFileWith(Path("chain.db").c_str(), std::string("new"), why), 1) << why;
  EXPECT_EQ(Read(file), "new");
  EXPECT_TRUE(std::filesystem::is_symlink(Path("link.db")));
  EXPECT_TRUE(std::filesystem::is_symlink(Path("chain.db")));
  EXPECT_EQ(ReplaceFileWith(Path("dangling.db").c_str(), std::string("made"), why), 1) << why;
  EXPECT_EQ(Read(Path("real/new.db")), "made");
  EXPECT_TRUE(std::filesystem::is_symlink(Path("dangling.db")));
  EXPECT_EQ(ReplaceFileWith(Path("folder.db").c_str(), std::string("x"), why), 0);
  EXPECT_EQ(why, "a folder has that name");
  std::filesystem::create_symlink("loop2.db", Path("loop1.db"));
  std::filesystem::create_symlink("loop1.db", Path("loop2.db"));
  EXPECT_EQ(ReplaceFileWith(Path("loop1.db").c_str(), std::string("x"), why), 0);
  EXPECT_EQ(why, "too many links");
  EXPECT_EQ(Names(), (std::vector<std::string>{"chain.db", "dangling.db", "folder.db", "link.db", "loop1.db",
                                               "loop2.db", "real"}));
}

// The temporary file's name does not grow with the target's: a name as long as the folder takes
// is saved; a longer one is refused with its reason, leaving nothing behind.
TEST_F(FileReplacementTest, AnyNameTheFolderTakesCanBeSaved) {
  const std::string longest = std::string(250, 'w') + ".ptf";
  std::string why;
  EXPECT_EQ(ReplaceFile(Path(longest).c_str(), Writer("walk"), why), 1) << why;
  EXPECT_EQ(Read(Path(longest)), "walk");
  const std::string tooLong = std::string(256, 'w') + ".ptf";
  EXPECT_EQ(ReplaceFile(Path(tooLong).c_str(), Writer("walk"), why), 0);
  EXPECT_EQ(why, "the name is too long");
  EXPECT_EQ(Names(), std::vector<std::string>{longest});
}

// Of several files saved together, the one in the way is named.
TEST_F(FileReplacementTest, AFailureNamesTheFileInTheWay) {
  std::filesystem::create_directory(Path("walk.w16"));
  FileReplacement files;
  EXPECT_EQ(files.Write(Path("walk.zrv").c_str(), Writer("description")), 1);
  EXPECT_EQ(files.Failed(), "");
  EXPECT_EQ(files.Write(Path("walk.w16").c_str(), Writer("bank")), 0);
  EXPECT_EQ(files.Why(), "a folder has that name");
  EXPECT_EQ(files.Failed(), Path("walk.w16"));
}

// A description and its bank: when the second cannot be written, the first is not put in place
// either; what was written is put in place only by Commit, in order.
TEST_F(FileReplacementTest, FilesSavedTogetherReplaceNothingUnlessAllWereWritten) {
  const std::string bank = Write("walk.w16", "old bank");
  const std::string description = Write("walk.zrv", "old description");
  {
    FileReplacement files;
    EXPECT_EQ(files.Write(bank.c_str(), Writer("new bank")), 1);
    EXPECT_EQ(files.Write(description.c_str(), Writer("new desc", false)), 0);
    EXPECT_EQ(files.Why(), "it could not be written");
  }
  EXPECT_EQ(Read(bank), "old bank");
  EXPECT_EQ(Read(description), "old description");
  EXPECT_EQ(Names(), (std::vector<std::string>{"walk.w16", "walk.zrv"}));
  FileReplacement files;
  EXPECT_EQ(files.Write(bank.c_str(), Writer("new bank")), 1);
  EXPECT_EQ(files.Write(description.c_str(), Writer("new description")), 1);
  EXPECT_EQ(Read(bank), "old bank");  // not yet
  EXPECT_EQ(files.Commit(), 1);
  EXPECT_EQ(Read(bank), "new bank");
  EXPECT_EQ(Read(description), "new description");
  EXPECT_EQ(Names(), (std::vector<std::string>{"walk.w16", "walk.zrv"}));
}

// A second quit request (QuitForcedHook) while a description and its bank are saved: the
// writing stops between two pieces of a large write, both files are named at once and neither
// is put in place; a save begun afterwards writes nothing and is named too, and a caller's own
// report of a cut save adds nothing. The saves under way are told as they begin and end.
bool quitForced = false;
std::vector<bool> savesUnderWay;

TEST_F(FileReplacementTest, ASecondQuitStopsASaveBetweenPiecesAndStartsNone) {
  const std::string bank = Write("walk.w16", "old bank");
  const std::string description = Write("walk.zrv", "old description");
  const std::string other = Write("other.db", "old other");
  const std::string cut = " not saved: the quit cut it short\n";
  const ruvtest::ChildResult r = ruvtest::RunInChild([&] {
    QuitForcedHook = [] { return quitForced; };
    SaveUnderWayHook = [](bool underWay) { savesUnderWay.push_back(underWay); };
    FileReplacement files;
    size_t through = 0;
    const bool bankWritten = files.Write(bank.c_str(), Writer("new bank"));
    const int described = files.Write(description.c_str(), [&through](std::FILE* file) {
      const std::string bytes(8 << 20, 'd');
      std::fwrite(bytes.data(), 1, 1 << 20, file);
      quitForced = true;
      through = std::fwrite(bytes.data(), 1, bytes.size(), file);
      return true;
    });
    std::string why = files.Why();
    if (!bankWritten || described != 0 || !CutByQuit(why) || files.Failed() != description || files.Commit() != 1 ||
        through >= (8u << 20) || savesUnderWay != std::vector<bool>{true, false})
      std::exit(2);
    ReportNotSaved(description.c_str(), why);
    if (ReplaceFileWith(other.c_str(), "new other", why) != 0 || !CutByQuit(why) || savesUnderWay.size() != 2)
      std::exit(3);
  });
  EXPECT_EQ(r.exitCode, 0);
  EXPECT_EQ(r.out, "\n" + bank + cut + "\n" + description + cut + "\n" + other + cut);
  EXPECT_EQ(Read(bank), "old bank");
  EXPECT_EQ(Read(description), "old description");
  EXPECT_EQ(Read(other), "old other");
  EXPECT_EQ(Names(), (std::vector<std::string>{"other.db", "walk.w16", "walk.zrv"}));
}

TEST(FileReplacementReport, ANotSavedLineNamesTheFileAndWhy) {
  const ruvtest::ChildResult r = ruvtest::RunInChild([] {
    ReportNotSaved("saves/a.txt", "the disk is full");
    ReportNotSaved(nullptr, "no file name");
  });
  EXPECT_EQ(r.out, "\nsaves/a.txt not saved: the disk is full\n\nnull not saved: no file name\n");
}

}  // namespace
