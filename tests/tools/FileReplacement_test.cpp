// Files the editors write replace the old ones only once written whole: a writer that fails
// half-way, a folder that does not exist or a folder in the file's place leave every old file
// as it was and no temporary file behind.
#include "tools/FileReplacement.h"

#include <sys/stat.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "foundation/TempFolderTest.h"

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
  // A writer that writes the text into the file it is given, then says whether it succeeded.
  static std::function<bool(const char*)> Writer(const std::string& text, bool succeeds = true) {
    return [text, succeeds](const char* temporary) {
      std::FILE* file = std::fopen(temporary, "wb");
      if (file == nullptr) return false;
      std::fwrite(text.data(), 1, text.size(), file);
      std::fclose(file);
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
  EXPECT_EQ(ReplaceFileWith(Path("fresh.txt").c_str(), std::string("a\0b", 3), why), 1);
  EXPECT_EQ(Read(Path("fresh.txt")), std::string("a\0b", 3));
}

TEST_F(FileReplacementTest, FailuresLeaveTheOldFileAndNoTemporaryFile) {
  const std::string path = Write("walk.ptf", "old");
  std::filesystem::create_directory(Path("rooms"));
  struct {
    std::string path;
    std::function<bool(const char*)> writer;
    const char* why;
  } cases[] = {
      {path, Writer("half of the n", false), "it could not be written"},
      {Path("missing/walk.ptf"), Writer("new"), "no such folder"},
      {Path("rooms"), Writer("new"), "a folder has that name"},
      {Path("rooms/"), Writer("new"), "no file name"},
      {"", Writer("new"), "no file name"},
  };
  for (const auto& c : cases) {
    std::string why;
    EXPECT_EQ(ReplaceFile(c.path.c_str(), c.writer, why), 0) << c.path;
    EXPECT_EQ(why, c.why) << c.path;
  }
  EXPECT_EQ(Read(path), "old");
  EXPECT_EQ(Names(), (std::vector<std::string>{"rooms", "walk.ptf"}));
  EXPECT_TRUE(std::filesystem::is_empty(Path("rooms")));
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

}  // namespace
