// A game that puts sound files through every path a script has to them: a "snd" loaded and
// played for ever, music played by "engine" and by "gameapi" (inside a game), music loaded
// and started by "engine", a sound bank loaded by "anima" "loadbank" and one named by a
// description's <bank>, each bank's cue played. For each file it prints three ints: whether
// the sound plays, whether the engine's music plays, whether the game's music plays.
// The files are the seeds of the sound fuzz target (tests/fuzz/corpus/sound), crafted ones
// among them; the end-to-end and the memcheck tests run the same game.
#pragma once

#include <dirent.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "support/GameFolder.h"
#include "support/PngFile.h"
#include "support/SoundSeedFiles.h"

namespace ruvtest {

struct SoundFileCase {
  std::string name;
  int effect;  // 1: "snd" plays it; 0: the file is treated as one that cannot be read
  int music;   // 1: it plays as music; 0: no piece
};

// What each seed does, by its name's start: good WAV PCM and Ogg Vorbis play everywhere,
// ADPCM only as an effect (the music reader plays PCM), an Ogg whose last position is past
// 2^32 and good tracker modules ("module_") only as music (an effect would be sized from the
// position; the mixer reads modules as music only), the good files of the other formats as
// below, everything else nowhere.
inline SoundFileCase ExpectedOfSeed(const std::string& name) {
  auto startsWith = [&](const char* start) { return name.rfind(start, 0) == 0; };
  if (startsWith("wav_pcm") || name == "ogg_vorbis_mono" || name == "ogg_vorbis_stereo") return {name, 1, 1};
  if (startsWith("wav_ima_adpcm") || startsWith("wav_ms_adpcm")) return {name, 1, 0};
  if (name == "ogg_vorbis_last_position_2p40" || startsWith("module_")) return {name, 0, 1};
  // AIFF, VOC, FLAC, MP3 and MIDI: the good files play where the mixer reads them (8SVX and
  // VOC as effects, MP3 and MIDI as music), six AIFF channels play only as music and FLAC
  // blocks above 4096 samples only as effects.
  if (startsWith("flac_stereo_blocks_4608")) return {name, 1, 0};
  if (startsWith("aiff_pcm") || startsWith("flac_stereo")) return {name, 1, 1};
  if (startsWith("aiff_8svx") || startsWith("voc_pcm")) return {name, 1, 0};
  if (startsWith("aiff_6_channels") || startsWith("mp3_stereo") || startsWith("mp3_mono_22050") ||
      startsWith("mp3_one_frame") || startsWith("midi_tune") || startsWith("midi_note"))
    return {name, 0, 1};
  return {name, 0, 0};
}

// Every seed file, sorted by name, with what it does.
inline std::vector<SoundFileCase> SoundSeeds() {
  const std::string folder = SoundSeedFolder();
  std::vector<SoundFileCase> cases;
  if (DIR* dir = opendir(folder.c_str())) {
    while (dirent* entry = readdir(dir))
      if (entry->d_name[0] != '.') cases.push_back(ExpectedOfSeed(entry->d_name));
    closedir(dir);
  }
  std::sort(cases.begin(), cases.end(), [](const SoundFileCase& a, const SoundFileCase& b) { return a.name < b.name; });
  return cases;
}

// Writes the files and the game into the folder; returns what it prints.
inline std::string SetUpSoundFileGame(GameFolder& folder, const std::vector<SoundFileCase>& cases) {
  folder.SetConfig("<ruv_config>\n\t<windebug> 320 200 32 0 </windebug>\n</ruv_config>\n");
  folder.WriteFile("banks/p.png", MakePng(2, 2, 6, std::vector<unsigned char>(16, 200)));
  folder.WriteFile("banks/plain.zrv", "<delay> 1\n<files> 1 p.png\n<action> a\n\t<f> 0 f 0 0\n</action>\n");
  std::string script = "new int, n\nnew snd, s\nnew anima, a\nnew anima, d\npush \"g\"\ncall gameapi, play\n"
                       "game g\nmethod init\npush \"banks/plain.zrv\"\ncall d, load\n";
  std::string expected;
  for (size_t i = 0; i < cases.size(); ++i) {
    const std::string file = "sounds/" + cases[i].name;
    const std::string bank = "banks/" + std::to_string(i) + ".db";
    const std::string description = "banks/" + std::to_string(i) + ".zrv";
    folder.WriteFile(file, SeedBytes(cases[i].name));
    // A bank in a folder of its own: its sound's path is read as written, from the game.
    folder.WriteFile(bank, "<bank>\n\t<wav>\n\t\t<s> 0 " + file + "\n\t\t</s>\n\t</wav>\n\t<anima>\n\t\t<c> 0 0 c 0\n"
                           "\t\t</c>\n\t</anima>\n</bank>\n");
    folder.WriteFile(description, "<delay> 1\n<bank> " + std::to_string(i) + ".db\n<files> 1 p.png\n<action> a\n"
                                  "\t<f> 0 f 0 0\n</action>\n");
    const std::string push = "push \"" + file + "\"\n";
    script += push + "call s, load\ncall s, playloop\ncall s, isplaying\npop n\ncall n, print\n";
    script += push + "call engine, playmusic\ncall engine, ismusicplaying\npop n\ncall n, print\n";
    script += push + "call gameapi, playmusic\ncall gameapi, ismusicplaying\npop n\ncall n, print\n";
    script += "call engine, stopmusic\n" + push + "call engine, loadmusic\ncall engine, startmusic\n";
    script += "push \"" + description + "\"\ncall a, load\npush 0\ncall a, play\n";
    script += "push \"" + bank + "\"\ncall d, loadbank\npush 0\ncall d, play\n";
    script += "push 0\ncall s, stop\ncall engine, stopmusic\n";
    for (int value : {cases[i].effect, cases[i].music, cases[i].music})
      expected += "\nint n: " + std::to_string(value) + "\n";
  }
  script += "call gameapi, exit\nend game\n";
  folder.SetScript("main.asm", script);
  return expected;
}

// Runs the engine (RUV_EXE, up to the seconds given) on the game of every seed, and expects
// it to end by itself with 0 having printed what each seed does.
inline void ExpectEverySoundSeedPlaysOrStaysSilent(int seconds) {
  const std::vector<SoundFileCase> cases = SoundSeeds();
  ASSERT_GE(cases.size(), 20u);
  GameFolder folder;
  const std::string expected = SetUpSoundFileGame(folder, cases);
  const RunResult r = folder.Run(seconds);
  EXPECT_FALSE(r.timedOut);
  EXPECT_EQ(r.signal, 0);
  EXPECT_EQ(r.exitCode, 0) << r.err;
  // Three ints per file, in the order of the names: the first difference names the file.
  for (size_t i = 0, at = 0; i < cases.size(); ++i) {
    const size_t length = 3 * std::string("\nint n: 0\n").size();
    EXPECT_EQ(r.out.substr(at, length), expected.substr(at, length)) << cases[i].name;
    at += length;
  }
  EXPECT_EQ(r.out, expected);
}

}  // namespace ruvtest
