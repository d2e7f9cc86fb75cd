// Every file a script writes replaces the old one only once the new one is whole: on a full
// disk (a file size limit makes writes fail past it as a full disk does) the old file stays
// byte for byte, nothing else is left in the folder, the script hears why (a "db" ends the
// program with "failed to open"); a SIGHUP during a long save quits as SIGTERM does, after the
// save, and a quit lets the game's "exit" save while a second quit names every file it leaves
// unsaved; a second engine loading a table while the first saves it reads one of the two whole.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "support/GameFolder.h"
#include "support/PngFile.h"

namespace {

// Every name in a folder below the game folder, sorted.
std::vector<std::string> Names(const ruvtest::GameFolder& folder, const std::string& below) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder.Path() + "/" + below))
    names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

// A table file of the separated form: rows rows of one cell, cell.
std::string TableFile(int rows, const std::string& cell) {
  std::string text = "' '";
  for (int i = 0; i < rows; i++) text += "\n" + cell + " ";
  return text;
}

// Every writer of a script on a disk that takes no byte more: each says why on its line (the
// vector on standard error, as perror does) and the script goes on; the old files are as
// they were and the defaults of the loads are not written; a "db" then ends the program.
TEST(SavingFilesE2E, OnAFullDiskEveryWriterLeavesTheOldFileAndSaysWhy) {
  ruvtest::GameFolder folder;
  const std::vector<std::string> written = {"int.txt", "real.txt", "string.txt", "vector.txt", "p.bmp",
                                            "p.ruv",   "p.w16",    "a.ruv",      "a.w16",      "table.db"};
  for (const std::string& name : written) folder.WriteFile("saves/" + name, "old " + name + std::string(5000, '.'));
  folder.WriteFile("a.zrv", "<delay> 1\n<files> 1 p0.png\n<action> walk\n\t<f> 0 w0 0 0\n</action>\n");
  folder.WriteFile("p0.png", ruvtest::MakePng(2, 2, 6, std::vector<unsigned char>(16, 200)));
  folder.SetScript("main.asm",
                   "new int, i\nmov i, 7\npush \"saves/int.txt\"\ncall i, save\n"
                   "new real, r\nmov r, 2.5\npush \"saves/real.txt\"\ncall r, save\n"
                   "new string, s\nmov s, \"new\"\npush \"saves/string.txt\"\ncall s, save\n"
                   "new int, d\npush \"saves/intdefault.txt\"\npush 5\ncall d, load\ncall d, print\n"
                   "new real, e\npush \"saves/realdefault.txt\"\npush 1.5\ncall e, load\ncall e, print\n"
                   "new string, f\npush \"saves/stringdefault.txt\"\npush \"dflt\"\ncall f, load\ncall f, print\n"
                   "new text, t\npush \"saves/null.txt\"\npush 255\npush 255\npush 255\ncall t, loadtxt\n"
                   "call t, get\npop s\ncall s, print\n"
                   "new vector, v\npush 1\ncall v, add\npush \"saves/vector.txt\"\ncall v, save\n"
                   "new img, p\npush 4\npush 4\npush 255\npush 0\npush 0\npush 255\ncall p, create\n"
                   "push \"saves/p.bmp\"\ncall p, save\npush \"saves/p.ruv\"\ncall p, save\n"
                   "push \"saves/p.w16\"\ncall p, save\n"
                   "new anima, a\npush \"a.zrv\"\ncall a, load\n"
                   "push \"saves/a.ruv\"\ncall a, saveimages\npush \"saves/a.w16\"\ncall a, saveimages\n"
                   "mov s, \"went on\"\ncall s, print\n"
                   "new db, b\npush -1\npush \"x\"\ncall b, add\npush \"saves/table.db\"\ncall b, save\n"
                   "mov s, \"not reached\"\ncall s, print\n");
  folder.SetFileSizeLimit(0);
  const ruvtest::RunResult r = folder.Run(60);
  const std::string full = " not saved: the file is too large\n";
  EXPECT_EQ(r.out, "\nsaves/int.txt" + full + "\nsaves/real.txt" + full + "\nsaves/string.txt" + full +
                       "\nsaves/intdefault.txt" + full + "\nint d: 5\n" + "\nsaves/realdefault.txt" + full +
                       "\nreal e: 1.5\n" + "\nsaves/stringdefault.txt" + full + "\nstring f: dflt\n" +
                       "\nsaves/null.txt" + full + "\nstring s: null\n" + "\nsaves/p.bmp" + full + "\nsaves/p.ruv" +
                       full + "\nsaves/p.w16" + full + "\nsaves/a.ruv" + full + "\nsaves/a.w16" + full +
                       "\nstring s: went on\n" + "failed to open saves/table.db\n");
  EXPECT_NE(r.err.find("Error opening file: the file is too large\n"), std::string::npos) << r.err;
  EXPECT_EQ(r.exitCode, 1);
  for (const std::string& name : written)
    EXPECT_EQ(folder.ReadFile("saves/" + name), "old " + name + std::string(5000, '.')) << name;
  std::vector<std::string> expected = written;
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(Names(folder, "saves"), expected);
}

// A table cut off part of the way (the disk fills after 4096 bytes): both table writers end
// the program with "failed to open" and leave the old table whole; a table that fits is
// written whole.
TEST(SavingFilesE2E, ATableCutOffByAFullDiskEndsTheProgramAndLeavesTheOldOne) {
  for (const char* method : {"save", "savescript"}) {
    ruvtest::GameFolder folder;
    const std::string old = TableFile(3, "old");
    folder.WriteFile("saves/t.db", old);
    folder.SetScript("main.asm", std::string("new db, b\npush 1\npush 1\ncall b, setsize\npush \"saves/small.db\"\ncall b, ") +
                                     method + "\npush 2000\npush 5\ncall b, setsize\npush \"saves/t.db\"\ncall b, " + method +
                                     "\n");
    folder.SetFileSizeLimit(4096);
    const ruvtest::RunResult r = folder.Run(60);
    EXPECT_EQ(r.out, "failed to open saves/t.db\n") << method;
    EXPECT_EQ(r.exitCode, 1) << method;
    EXPECT_EQ(folder.ReadFile("saves/t.db"), old) << method;
    EXPECT_EQ(folder.ReadFile("saves/small.db"), std::string(method) == "save" ? "' '\n0 " : "0 ") << method;
    EXPECT_EQ(Names(folder, "saves"), (std::vector<std::string>{"small.db", "t.db"})) << method;
  }
}

// A SIGHUP (the terminal closed) while a table of 16 MB is being saved: the save completes,
// however long it takes, then the program quits as on SIGTERM, through the game's "exit"
// (unless the machine is so busy that the game's start code does not get back to the frame
// loop within the half second a quit leaves it: the process then ends before "exit", with 0
// all the same); the file is the new one, whole, and nothing else is left.
TEST(SavingFilesE2E, AHangupDuringALongSaveQuitsAfterIt) {
  ruvtest::GameFolder folder;
  const std::string old = TableFile(2, "old");
  folder.WriteFile("saves/big.db", old);
  folder.SetScript("main.asm",
                   "new string, m\n"
                   "game g\n"
                   "method init\n"
                   "new string, s\nmov s, \"0123456789abcdef0123456789abcdef0123456789abcdef0123456789abcdef\"\n"
                   "new int, k\n"
                   "double:\nadd s, s\npop s\nadd k, 1\npop k\ncmp k, 18\njl double\n"
                   "new db, t\npush -1\npush s\ncall t, add\n"
                   "mov m, \"saving\"\ncall m, print\n"
                   "push \"saves/big.db\"\ncall t, save\n"
                   "end method\n"
                   "method exit\nmov m, \"exit ran\"\ncall m, print\nend method\n"
                   "end game\n"
                   "push \"g\"\ncall gameapi, play\n");
  folder.SetSignal(SIGHUP, ruvtest::GameFolder::SignalMoment::kHandlersSet, "string m: saving\n");
  const ruvtest::RunResult r = folder.Run(120);
  EXPECT_EQ(r.signal, 0);
  EXPECT_EQ(r.exitCode, 0) << r.err;
  EXPECT_TRUE(r.out == "\nstring m: saving\n\nstring m: exit ran\n" || r.out == "\nstring m: saving\n") << r.out;
  const std::string saved = folder.ReadFile("saves/big.db");
  std::string cell = "0123456789abcdef0123456789abcdef0123456789abcdef0123456789abcdef";
  while (cell.size() < (1u << 24)) cell += cell;
  EXPECT_TRUE(saved == "' '\n" + cell + " ") << "a file of " << saved.size() << " bytes";
  EXPECT_EQ(Names(folder, "saves"), std::vector<std::string>{"big.db"});
}

// The usual autosave: the game's "exit" saves three files, the middle one large (64 MiB: a
// text, or a table of one cell). A quit lets "exit" make all three, however long the large one
// takes (past the quit's deadline on a slow disk), and the process ends with 0. A second quit
// while the large one is written cuts it short: after a quit, every file is the new one whole
// and not named, or the old one and named in a "not saved" line (or "exit" is said to be cut
// short before it came to it), and then the exit code is 1; no temporary file is left. When the
// second quit came before half of the large file was written, that file is the old one and
// the last is not written either: the saves after a second quit write nothing.
TEST(SavingFilesE2E, AQuitLetsExitSaveAndASecondQuitNamesWhatIsNotSaved) {
  std::string big = "0123456789abcdef0123456789abcdef0123456789abcdef0123456789abcdef";
  while (big.size() < (64u << 20)) big += big;
  const struct {
    const char* kind;
    std::string make;  // in "init": makes the object l from the text big
    std::string name;
    std::string saved;  // what the large file holds when saved
  } kinds[] = {
      {"text", "", "saves/b.txt", big},
      {"table", "new db, l\npush -1\npush big\ncall l, add\n", "saves/b.db", "' '\n" + big + " "},
  };
  const std::string cut = " not saved: the quit cut it short\n";
  const std::string exitCut = "\nexit not finished: the quit cut it short\n";
  for (const auto& kind : kinds) {
    for (bool twice : {false, true}) {
      const std::string what = std::string(kind.kind) + (twice ? ", two quits" : ", one quit");
      ruvtest::GameFolder folder;
      const std::vector<std::string> names = {"a.txt", kind.name.substr(6), "c.txt"};
      for (const std::string& name : names) folder.WriteFile("saves/" + name, "old " + name);
      const std::string large = kind.make.empty() ? "big" : "l";
      folder.SetScript("main.asm",
                       "new string, m\nnew string, s\nnew string, big\n"
                       "game g\nmethod init\n"
                       "mov big, \"0123456789abcdef0123456789abcdef0123456789abcdef0123456789abcdef\"\n"
                       "new int, k\ndouble:\nadd big, big\npop big\nadd k, 1\npop k\ncmp k, 20\njl double\n" +
                           kind.make + "mov m, \"started\"\ncall m, print\n"
                           "method exit\n"
                           "mov s, \"new a\"\npush \"saves/a.txt\"\ncall s, save\n"
                           "push \"" + kind.name + "\"\ncall " + large + ", save\n"
                           "mov s, \"new c\"\npush \"saves/c.txt\"\ncall s, save\n"
                           "mov m, \"exit done\"\ncall m, print\n"
                           "end game\npush \"g\"\ncall gameapi, play\n");
      folder.SetSignal(SIGTERM, ruvtest::GameFolder::SignalMoment::kSettled, "\nstring m: started\n");
      if (twice) folder.SetSecondSignal(SIGTERM, "saves", 1 << 20, "\nstring m: exit done\n");
      const ruvtest::RunResult r = folder.Run(300);
      EXPECT_EQ(r.signal, 0) << what;
      const std::vector<std::string> written = {"new a", kind.saved, "new c"};
      bool named = false;
      for (size_t i = 0; i < names.size(); i++) {
        const std::string line = "\nsaves/" + names[i] + cut;
        const bool isNamed = r.out.find(line) != std::string::npos;
        named = named || isNamed;
        const std::string now = folder.ReadFile("saves/" + names[i]);
        if (now == written[i]) {
          EXPECT_FALSE(isNamed) << what << ": " << names[i] << " saved and named";
        } else {
          EXPECT_EQ(now, "old " + names[i]) << what << ": " << names[i] << " neither old nor new";
          EXPECT_TRUE(isNamed || r.out.find(exitCut) != std::string::npos) << what << ": " << names[i] << " not saved, no word\n"
                                                                           << r.out;
        }
      }
      const bool cutShort = named || r.out.find(exitCut) != std::string::npos;
      EXPECT_EQ(r.exitCode, cutShort ? 1 : 0) << what << r.out << r.err;
      EXPECT_EQ(folder.ReadFile("saves/a.txt"), "new a") << what;
      if (!twice) {
        EXPECT_EQ(r.out, "\nstring m: started\n\nstring m: exit done\n") << what;
      }
      if (r.savedBytesAtSecondSignal > 0 && r.savedBytesAtSecondSignal < static_cast<long long>(kind.saved.size() / 2)) {
        EXPECT_NE(r.out.find("\n" + kind.name + cut), std::string::npos) << what << r.out;
        EXPECT_EQ(folder.ReadFile("saves/c.txt"), "old c.txt") << what;
      }
      std::vector<std::string> expected = names;
      std::sort(expected.begin(), expected.end());
      EXPECT_EQ(Names(folder, "saves"), expected) << what;
    }
  }
}

// A second engine in the same folder loads the table again and again while the first saves
// it again and again: every load finds the old table or the new one, whole. One script plays
// both: the first engine saves once, leaves a mark and saves until the second has done; the
// second, started once the mark is there, loads 200 times and counts the whole tables.
TEST(SavingFilesE2E, ASecondEngineLoadingWhileTheFirstSavesReadsOneTableWhole) {
  ruvtest::GameFolder folder;
  folder.WriteFile("saves/t.db", TableFile(1000, "old"));
  folder.SetScript("main.asm",
                   "new db, t\n"
                   "push \"saves/started\"\ncall engine, fileexist\ncmp0\njne as_loader\n"
                   "push 50000\npush 1\ncall t, setsize\npush 49999\npush 0\npush \"new\"\ncall t, set\n"
                   "push \"saves/t.db\"\ncall t, save\n"
                   "new int, mark\npush \"saves/started\"\ncall mark, save\n"
                   "save_again:\npush \"saves/t.db\"\ncall t, save\n"
                   "push \"saves/done\"\ncall engine, fileexist\ncmp0\nje save_again\n"
                   "jmp the_end\n"
                   "as_loader:\n"
                   "new int, n\nnew int, loads\nnew int, whole\nnew string, last\n"
                   "load_next:\npush \"saves/t.db\"\ncall t, load\ncall t, getrowsno\npop n\n"
                   "cmp n, 1000\nje was_old\ncmp n, 50000\nje was_new\njmp counted\n"
                   "was_old:\npush 999\npush 0\ncall t, get\npop last\ncmp last, \"old\"\njne counted\njmp was_whole\n"
                   "was_new:\npush 49999\npush 0\ncall t, get\npop last\ncmp last, \"new\"\njne counted\n"
                   "was_whole:\nadd whole, 1\npop whole\n"
                   "counted:\nadd loads, 1\npop loads\ncmp loads, 200\njl load_next\n"
                   "call whole, print\nnew int, done\npush \"saves/done\"\ncall done, save\n"
                   "the_end:\n");
  const ruvtest::GameFolder::Started saver = folder.Start();
  ASSERT_GT(saver.pid, 0);
  // The mark is the sign that the first engine saves; it never comes when that one ended (it
  // is looked at without being collected, which Finish does).
  siginfo_t ended = {};
  while (!folder.HasFile("saves/started") &&
         waitid(P_PID, static_cast<id_t>(saver.pid), &ended, WEXITED | WNOHANG | WNOWAIT) == 0 && ended.si_pid == 0)
    usleep(10000);
  const ruvtest::RunResult loaded = folder.Run(120);
  const ruvtest::RunResult saved = folder.Finish(saver, 120);
  EXPECT_EQ(loaded.out, "\nint whole: 200\n") << loaded.err;
  EXPECT_EQ(loaded.exitCode, 0);
  EXPECT_EQ(saved.out, "");
  EXPECT_EQ(saved.exitCode, 0) << saved.err;
  EXPECT_EQ(Names(folder, "saves"), (std::vector<std::string>{"done", "started", "t.db"}));
}

}  // namespace
