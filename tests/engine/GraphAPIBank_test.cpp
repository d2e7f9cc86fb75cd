// Own image banks ".ruv" and ".w16": exact bytes written, round trips, appending, and damaged
// files (every seed of the fuzz corpus is read here too).
#include <dirent.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/GraphAPI.h"
#include "support/ChildRun.h"
#include "support/DrawingKit.h"

using ruvtest::MakePicture;
using ruvtest::PixelOf;
using ruvtest::RGBA;
using ruvtest::SetPixelOf;

namespace {

using Bytes = std::vector<unsigned char>;

// Each test starts video at 320 x 240 before any picture is made. Every file name handed out by
// Path is removed again in TearDown, so banks written by one test never reach the next.
class BankTest : public ::testing::Test {
 protected:
  void SetUp() override { ruvtest::StartVideo(320, 240); }
  void TearDown() override {
    // A path that was never created, such as a refused save, only makes std::remove fail; its
    // result is ignored.
    for (const std::string& p : paths_) std::remove(p.c_str());
  }
  std::string Path(const std::string& name) {
    // Names are prefixed with the gtest temporary directory and "bank_test_". The full path is
    // recorded before it is returned, so cleanup covers it.
    paths_.push_back(testing::TempDir() + "bank_test_" + name);
    return paths_.back();
  }

 private:
  std::vector<std::string> paths_;
};

// Reads the whole file one byte at a time. A file that cannot be opened gives an empty vector, so
// a comparison fails instead of crashing.
Bytes ReadFile(const std::string& path) {
  Bytes bytes;
  FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) return bytes;
  int c;
  while ((c = std::fgetc(f)) != EOF) bytes.push_back(static_cast<unsigned char>(c));
  std::fclose(f);
  return bytes;
}

// "wb" truncates, so an empty vector leaves a zero-length file. fwrite is skipped then and never
// sees the data pointer of an empty vector.
void WriteFile(const std::string& path, const Bytes& bytes) {
  FILE* f = std::fopen(path.c_str(), "wb");
  if (!bytes.empty()) std::fwrite(bytes.data(), 1, bytes.size(), f);
  std::fclose(f);
}

// Little-endian: 10 becomes 0A 00 00 00. Le16 does the same with two bytes, so 0xF800 becomes 00
// F8.
void Le32(Bytes& b, uint32_t v) {
  for (int k = 0; k < 4; ++k) b.push_back(static_cast<unsigned char>(v >> (8 * k)));
}
void Le16(Bytes& b, unsigned v) {
  b.push_back(static_cast<unsigned char>(v));
  b.push_back(static_cast<unsigned char>(v >> 8));
}
// The top byte is widened to uint32_t before the shift by 24, so a byte of 0xFF cannot land in a
// signed int's sign bit.
uint32_t At32(const Bytes& b, size_t at) {
  return b[at] | b[at + 1] << 8 | b[at + 2] << 16 | uint32_t(b[at + 3]) << 24;
}

// A record header: x, y, w, h, source rectangle 0, 0, w, h, the alpha flag.
void Header(Bytes& b, int x, int y, int w, int h, int alpha = 1) {
  // With the leading zero word, the eight fields, the second zero word and the alpha byte, a
  // header is 4 + 32 + 4 + 1 = 41 bytes. This is the 41 checked in the ".ruv" size below.
  Le32(b, 0);
  for (int v : {x, y, w, h, 0, 0, w, h}) Le32(b, static_cast<uint32_t>(v));
  Le32(b, 0);
  b.push_back(static_cast<unsigned char>(alpha));
}

// Deletes each record, then the array itself. With n = 0 and a null array, only delete[] nullptr
// runs, and that does nothing.
void FreeRecords(Image** images, int n) {
  for (int k = 0; k < n; ++k) delete images[k];
  delete[] images;
}

// The picture sits at (7, -3), so a negative y must survive in the header. Colour runs are a count
// byte followed by a 16-bit value: red becomes 0xF800 and blue 0x001F.
TEST_F(BankTest, W16BytesOfAThreePixelRow) {
  Image image;
  MakePicture(&image, 7, -3, 3, 1, RGBA{255, 0, 0, 255});
  SetPixelOf(image.img, 2, 0, RGBA{0, 0, 255, 255});
  const std::string path = Path("row.w16");
  ASSERT_EQ(GraphAPI::SaveW16(&image, path.c_str(), 1), 1);

  Bytes expected;
  Le32(expected, 1);
  Header(expected, 7, -3, 3, 1);
  Le32(expected, 10);  // L = 4 + 3 x 2 colour runs
  expected.push_back(2);
  Le16(expected, 0xF800);
  expected.push_back(1);
  Le16(expected, 0x001F);
  expected.push_back(3);  // one alpha run
  expected.push_back(255);
  EXPECT_EQ(ReadFile(path), expected);
}

// A run count is one byte, so 300 clear pixels become runs of 255 and 45 in both the colour and
// the alpha plane. The colour 10, 200, 30 is written as 0 because the alpha is 0. L is again 4 + 2
// x 3.
TEST_F(BankTest, TransparentPixelsAreStoredAsZeroAndRunsStopAtRowEnds) {
  Image clear;
  MakePicture(&clear, 0, 0, 300, 1, RGBA{10, 200, 30, 0});
  const std::string w16 = Path("clear.w16");
  ASSERT_EQ(GraphAPI::SaveW16(&clear, w16.c_str(), 1), 1);
  Bytes expected;
  Le32(expected, 1);
  Header(expected, 0, 0, 300, 1);
  Le32(expected, 10);
  for (int n : {255, 45}) {
    expected.push_back(static_cast<unsigned char>(n));
    Le16(expected, 0);
  }
  for (int n : {255, 45}) {
    expected.push_back(static_cast<unsigned char>(n));
    expected.push_back(0);
  }
  EXPECT_EQ(ReadFile(w16), expected);

  // ".ruv": two rows of one colour are two runs; a clear pixel is stored as 0.
  Image rows;
  MakePicture(&rows, 0, 0, 2, 2, RGBA{1, 2, 3, 255});
  SetPixelOf(rows.img, 1, 1, RGBA{9, 9, 9, 0});
  const std::string ruv = Path("rows.ruv");
  ASSERT_EQ(GraphAPI::SaveRuv(&rows, ruv.c_str(), 1), 1);
  const Bytes bytes = ReadFile(ruv);
  // The file holds a 4-byte count, a 41-byte header and three runs of 6 bytes, a 2-byte count plus
  // a 4-byte pixel. The runs therefore start at offset 45.
  ASSERT_EQ(bytes.size(), 4 + 41 + 3 * 6u);
  // The colour is mapped through the picture's own surface format, so the check holds whatever
  // channel order that format uses.
  const uint32_t colour = SDL_MapRGBA(rows.img->format, 1, 2, 3, 255);
  EXPECT_EQ(bytes[45] | bytes[46] << 8, 2);  // row 0: one run of 2
  EXPECT_EQ(At32(bytes, 47), colour);
  EXPECT_EQ(bytes[51] | bytes[52] << 8, 1);  // row 1: 1 + 1
  EXPECT_EQ(At32(bytes, 53), colour);
  EXPECT_EQ(bytes[57] | bytes[58] << 8, 1);
  EXPECT_EQ(At32(bytes, 59), 0u);
}

// Both formats: two pictures are written with the overwrite flag, then a third is appended with
// flag 0. The count must go from 2 to 3, and all three must load back in order.
TEST_F(BankTest, RoundTripsAndAppending) {
  Image a, b, c;
  MakePicture(&a, 1, 2, 4, 3, RGBA{255, 255, 255, 255});
  SetPixelOf(a.img, 1, 1, RGBA{10, 20, 30, 40});
  MakePicture(&b, -5, 6, 2, 5, RGBA{200, 100, 50, 128});
  MakePicture(&c, 0, 0, 1, 1, RGBA{0, 0, 0, 255});
  for (bool w16 : {false, true}) {
    const std::string path = Path(w16 ? "three.w16" : "three.ruv");
    Image* two[] = {&a, &b};
    if (w16)
      GraphAPI::SaveW16Images(two, path.c_str(), 2);
    else
      GraphAPI::SaveRuvImages(two, path.c_str(), 2);
    EXPECT_EQ(GraphAPI::GetImagesNo(path.c_str()), 2);
    if (w16)
      GraphAPI::SaveW16(&c, path.c_str(), 0);
    else
      GraphAPI::SaveRuv(&c, path.c_str(), 0);
    EXPECT_EQ(GraphAPI::GetImagesNo(path.c_str()), 3);

    Image** images = nullptr;
    const int n = w16 ? GraphAPI::LoadW16(images, path.c_str()) : GraphAPI::LoadRuv(images, path.c_str());
    ASSERT_EQ(n, 3);
    const Image* in[] = {&a, &b, &c};
    for (int k = 0; k < 3; ++k) {
      ASSERT_NE(images[k]->img, nullptr);
      EXPECT_EQ(images[k]->imgtype, FIRST);
      EXPECT_EQ(images[k]->x, in[k]->x);
      EXPECT_EQ(images[k]->y, in[k]->y);
      EXPECT_EQ(images[k]->w, in[k]->w);
      EXPECT_EQ(images[k]->srh, in[k]->h);
      EXPECT_NE(GraphAPI::GetAlphaMask(images[k]), 0u);
    }
    if (w16) {  // colours lose their low bits, alpha is exact
      // Sixteen-bit colour keeps 5, 6 and 5 bits. 255 reads back as 248 in red and blue and 252 in
      // green. The colours 10, 20, 30 read back as 8, 20, 24, and 50 as 48.
      EXPECT_EQ(PixelOf(images[0]->img, 0, 0), (RGBA{248, 252, 248, 255}));
      EXPECT_EQ(PixelOf(images[0]->img, 1, 1), (RGBA{8, 20, 24, 40}));
      EXPECT_EQ(PixelOf(images[1]->img, 1, 4), (RGBA{200, 100, 48, 128}));
    } else {
      EXPECT_EQ(GraphAPI::Equal(images[0], &a), 1);
      EXPECT_EQ(GraphAPI::Equal(images[1], &b), 1);
      EXPECT_EQ(GraphAPI::Equal(images[2], &c), 1);
    }
    FreeRecords(images, n);
  }
}

// A null picture and a picture without a surface both return 0, print their messages and create no
// file. A later save with flag 0 to the missing file then creates it with one picture.
TEST_F(BankTest, WritersRefuseMissingPicturesAndCreateAMissingFileOnAppend) {
  testing::internal::CaptureStdout();
  const std::string path = Path("nothing.ruv");
  EXPECT_EQ(GraphAPI::SaveRuv(nullptr, path.c_str(), 1), 0);
  Image empty;
  EXPECT_EQ(GraphAPI::SaveW16(&empty, path.c_str(), 1), 0);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "\nSaveRuv brak img\nSaveW16 brak img->img");
  EXPECT_FALSE(ruvtest::FileExistsNow(path.c_str()));

  Image dot;
  MakePicture(&dot, 0, 0, 1, 1, RGBA{1, 2, 3, 255});
  EXPECT_EQ(GraphAPI::SaveRuv(&dot, path.c_str(), 0), 1);
  EXPECT_EQ(GraphAPI::GetImagesNo(path.c_str()), 1);

  // A picture whose record claims more than its surface: the missing pixels are written clear.
  dot.w = 3;
  const std::string wide = Path("wide.ruv");
  ASSERT_EQ(GraphAPI::SaveRuv(&dot, wide.c_str(), 1), 1);
  Image** images = nullptr;
  ASSERT_EQ(GraphAPI::LoadRuv(images, wide.c_str()), 1);
  EXPECT_EQ(images[0]->w, 3);
  EXPECT_EQ(PixelOf(images[0]->img, 2, 0).a, 0);
  FreeRecords(images, 1);
}

TEST_F(BankTest, EmptyShortAndMissingFilesReadAsNoImages) {
  const std::string empty = Path("empty.ruv"), shortFile = Path("short.w16");
  WriteFile(empty, {});
  WriteFile(shortFile, {1, 0, 0});
  // An empty file, a 3-byte file and a path in a missing directory must all give 0 from both
  // loaders and from the count. The stale array pointer must come back null.
  for (const std::string& p : {empty, shortFile, std::string("/nonexistent/bank.ruv")}) {
    Image* stale[1] = {nullptr};
    Image** images = stale;  // must be overwritten
    EXPECT_EQ(GraphAPI::LoadRuv(images, p.c_str()), 0) << p;
    EXPECT_EQ(images, nullptr);
    EXPECT_EQ(GraphAPI::LoadW16(images, p.c_str()), 0) << p;
    EXPECT_EQ(GraphAPI::GetImagesNo(p.c_str()), 0) << p;
  }
}

// Damaged ".ruv" data: what is read, and that nothing reads or writes out of bounds.
TEST_F(BankTest, DamagedRuvData) {
  // One ".ruv" run is a 16-bit count and a 32-bit pixel value, the 6 bytes seen above.
  auto dot = [](Bytes& b, unsigned count, uint32_t value) {
    Le16(b, count);
    Le32(b, value);
  };
  struct Case {
    const char* name;
    Bytes bytes;
    int records;
  };
  std::vector<Case> cases;
  {
    Bytes b;  // count says 1000, one record present
    Le32(b, 1000);
    Header(b, 0, 0, 1, 1);
    dot(b, 1, 0xFF102030);
    // A count of 1000 is not trusted: decoding stops where the data ends, after the one complete
    // record.
    cases.push_back({"count beyond data", b, 1});
  }
  {
    Bytes b;  // a run of 500 for a 2 x 1 picture is cut; the next record still follows
    Le32(b, 2);
    Header(b, 0, 0, 2, 1);
    dot(b, 500, 0xFF102030);
    Header(b, 4, 4, 1, 1);
    dot(b, 1, 0xFF000000);
    // The 500 run is cut to the two pixels of the picture. The remaining count is not read as more
    // pixels, so the second header follows right after this run.
    cases.push_back({"run past the picture", b, 2});
  }
  {
    Bytes b;  // second record's runs end early
    Le32(b, 2);
    Header(b, 0, 0, 1, 1);
    dot(b, 1, 1);
    Header(b, 0, 0, 3, 3);
    dot(b, 4, 1);
    // The 3 x 3 picture needs 9 pixels but its single run covers 4. That record is dropped, and
    // only the first counts.
    cases.push_back({"truncated runs", b, 1});
  }
  {
    Bytes b;  // a huge picture declared by a few bytes
    Le32(b, 1);
    Header(b, 0, 0, 60000, 60000);
    dot(b, 65535, 1);
    // A 60000 x 60000 picture with a few bytes of runs yields no record at all.
    cases.push_back({"huge picture", b, 0});
  }
  {
    Bytes b;  // sizes of 0 and below: empty records, no runs
    Le32(b, 3);
    Header(b, 5, 6, 0, 10);
    Header(b, 0, 0, -4, -4);
    Header(b, 0, 0, 1, 1);
    dot(b, 1, 7);
    // Widths and heights of 0 or less give records without surfaces and without runs. The third
    // header's run is therefore read straight after them.
    cases.push_back({"empty sizes", b, 3});
  }
  {
    Bytes b;  // a record too large to create, but with enough runs: empty record, next one read
    Le32(b, 2);
    Header(b, 0, 0, GraphAPI::MaxSurfaceSide + 1, 1);
    dot(b, 65535, 1);
    Header(b, 0, 0, 1, 1);
    dot(b, 1, 7);
    // The surface is too wide to create, but the runs are present. They are consumed, the record
    // stays empty, and the next record is still decoded.
    cases.push_back({"too wide", b, 2});
  }
  {
    Bytes b;  // zero counts are skipped
    Le32(b, 1);
    Header(b, 0, 0, 1, 1);
    dot(b, 0, 9);
    dot(b, 1, 7);
    cases.push_back({"zero count", b, 1});
  }
  for (const Case& c : cases) {
    Image** images = nullptr;
    const int n = GraphAPI::DecodeRuv(images, c.bytes.data(), c.bytes.size());
    EXPECT_EQ(n, c.records) << c.name;
    // The array must be null exactly when no record was decoded. This is why FreeRecords can
    // always be called with n.
    EXPECT_EQ(images == nullptr, n == 0) << c.name;
    FreeRecords(images, n);
  }

  Image** images = nullptr;
  ASSERT_EQ(GraphAPI::DecodeRuv(images, cases[1].bytes.data(), cases[1].bytes.size()), 2);
  // Pixel 1 of the 2 x 1 picture is filled by the 500 run, which shows the run was clipped at the
  // picture and not dropped.
  EXPECT_EQ(GraphAPI::GetSurfacePixel(images[0]->img, 1, 0), 0xFF102030u);
  EXPECT_EQ(images[1]->x, 4);
  FreeRecords(images, 2);
  ASSERT_EQ(GraphAPI::DecodeRuv(images, cases[4].bytes.data(), cases[4].bytes.size()), 3);
  EXPECT_EQ(images[0]->img, nullptr);
  EXPECT_EQ(images[0]->x, 5);
  EXPECT_EQ(images[0]->w, 0);
  EXPECT_EQ(GraphAPI::GetSurfacePixel(images[2]->img, 0, 0), 7u);
  FreeRecords(images, 3);
}

TEST_F(BankTest, DamagedW16Data) {
  struct Case {
    const char* name;
    // In the "good" case L = 7 = 4 + 3, the bytes of one colour run. This matches the 10 for two
    // colour runs in the row test.
    uint32_t length;  // L
    Bytes planes;     // everything after L
    int records;
  } cases[] = {
      {"good", 7, {2, 0x1F, 0x00, 2, 255}, 1},
      {"L below 4", 3, {2, 0x1F, 0x00, 2, 255}, 0},
      {"L past the data", 400, {2, 0x1F, 0x00, 2, 255}, 0},
      {"colour runs short", 7, {1, 0x1F, 0x00, 2, 255}, 0},
      {"alpha runs missing", 7, {2, 0x1F, 0x00}, 0},
      {"runs cut", 7, {200, 0x1F, 0x00, 200, 9}, 1},
  };
  // Each case is one 2 x 1 record. In "runs cut" the counts of 200 are clipped to the two pixels,
  // and pixel 1 takes the blue 0x001F, which reads back as 248.
  for (const Case& c : cases) {
    Bytes b;
    Le32(b, 1);
    Header(b, 0, 0, 2, 1);
    Le32(b, c.length);
    b.insert(b.end(), c.planes.begin(), c.planes.end());
    Image** images = nullptr;
    const int n = GraphAPI::DecodeW16(images, b.data(), b.size());
    EXPECT_EQ(n, c.records) << c.name;
    if (n == 1) {
      EXPECT_EQ(PixelOf(images[0]->img, 1, 0).b, 248) << c.name;
    }
    FreeRecords(images, n);
  }
}

// The corpus directory comes from RUV_SOURCE_DIR, or "..", relative to the working directory.
// Entries starting with '.' are skipped. Each seed goes through both decoders, and only freeing
// the result and seeing more than 5 seeds are checked.
TEST_F(BankTest, EverySeedOfTheFuzzCorpusReadsSafely) {
  const char* source = std::getenv("RUV_SOURCE_DIR");
  const std::string dir = std::string(source ? source : "..") + "/tests/fuzz/corpus/bank";
  DIR* folder = opendir(dir.c_str());
  ASSERT_NE(folder, nullptr) << dir;
  int seeds = 0;
  while (dirent* entry = readdir(folder)) {
    if (entry->d_name[0] == '.') continue;
    const Bytes bytes = ReadFile(dir + "/" + entry->d_name);
    Image** images = nullptr;
    int n = GraphAPI::DecodeRuv(images, bytes.data(), bytes.size());
    FreeRecords(images, n);
    n = GraphAPI::DecodeW16(images, bytes.data(), bytes.size());
    FreeRecords(images, n);
    ++seeds;
  }
  closedir(folder);
  EXPECT_GT(seeds, 5);
}

// A quit asked for while a bank is read ends the process with 0 at the next picture.
TEST_F(BankTest, APendingQuitEndsTheReader) {
  Image a;
  MakePicture(&a, 0, 0, 2, 2, RGBA{1, 2, 3, 255});
  Image* pictures[] = {&a, &a};
  for (bool w16 : {false, true}) {
    const std::string path = Path(w16 ? "two.w16" : "two.ruv");
    if (w16)
      GraphAPI::SaveW16Images(pictures, path.c_str(), 2);
    else
      GraphAPI::SaveRuvImages(pictures, path.c_str(), 2);
    // The loader runs in a child process with a quit already pending. Exit code 0 and empty output
    // show that the process ended inside the loader, before "returned" could be printed.
    ruvtest::ChildResult r = ruvtest::RunInChildWithQuitPending([&] {
      Image** images = nullptr;
      w16 ? GraphAPI::LoadW16(images, path.c_str()) : GraphAPI::LoadRuv(images, path.c_str());
      std::printf("returned");
    });
    EXPECT_EQ(r.exitCode, 0) << w16;
    EXPECT_EQ(r.out, "") << w16;
  }
}

}  // namespace
