// The picture files of the picture fuzz corpus (tests/fuzz/corpus/picture: the files,
// good small files of every format the engine reads, files crafted against each reader) put
// through every way a script loads a picture: "img" load, loadbuffer and createfrombuffer, a
// text's load, an animation's <files> and a path's build. The end-to-end tests and the
// memcheck pass run the same script lines.
#pragma once

#include <string>
#include <vector>

namespace ruvtest {

class GameFolder;

struct PictureFile {
  std::string name;          // the file's name in the corpus
  int w = 0, h = 0;          // the size it loads with; 0 x 0 for a picture that cannot be read
  bool transparent = false;  // every pixel's alpha 0 (an XCF, as SDL_image flattens its layers)
};

// Every file of the corpus ($RUV_SOURCE_DIR/tests/fuzz/corpus/picture), sorted by name. The
// good ones ("good_...") are 4 x 2 (the JPEG 16 x 8); a few damaged ones still decode.
std::vector<PictureFile> PictureCorpus();

// Copies every file into the folder's "pics/" and writes "pics/<name>.zrv", an animation of
// one frame showing it.
void WritePictureCorpus(GameFolder& folder, const std::vector<PictureFile>& files);

// Script lines (inside a game method; they declare the int "n" and the objects they use) that
// load each file every way and print, for each, kPrintedEachFile numbers: its width and
// height as "img" load gives them, the width after createfrombuffer, as a text's picture and
// as the animation's frame, and the y of the walk graph's point 1 after a build with steps
// of 1 (1, or 0 for an empty graph: no picture, or one with no pixel that is not transparent).
constexpr int kPrintedEachFile = 6;
std::string LoadEveryPictureEveryWay(const std::vector<PictureFile>& files);
// The numbers those lines print for the file when it loads as the corpus says.
std::vector<int> LoadedEveryWay(const PictureFile& file);
// The numbers printed by "call n, print" lines, in order.
std::vector<int> PrintedInts(const std::string& out);

// Runs the engine (RUV_EXE, up to the seconds given) on a game that loads every file of the
// corpus every way, and expects it to end with 0 having printed what each file loads as.
void ExpectEveryPictureLoadsEveryWay(int seconds);

}  // namespace ruvtest
