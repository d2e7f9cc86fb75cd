// Sound files through every path a script has to them, with the real executable: the sound
// fuzz target's seeds (crafted WAV, Ogg, AIFF, VOC, FLAC, MP3 and MIDI files that crashed,
// hung or leaked inside SDL, good files of every format read, files of formats the engine
// refuses) loaded and played as a
// "snd", as music of "engine" and of "gameapi", and through sound banks of "anima". A file the
// engine cannot take safely is treated as one that cannot be read: silent sound, no music,
// and the game goes on to its end.
#include <gtest/gtest.h>

#include "support/SoundBytes.h"
#include "support/SoundFileGame.h"

namespace {

TEST(SoundFiles, EverySeedPlaysOrStaysSilentAndTheGameEnds) { ruvtest::ExpectEverySoundSeedPlaysOrStaysSilent(120); }

// Without a General MIDI sound font (SDL_mixer told to look for one where none is) a MIDI
// file gives no music, as a file that cannot be read, and the game goes on.
TEST(SoundFiles, MidiWithoutASoundFontIsNoMusicAndTheGameGoesOn) {
  ruvtest::GameFolder folder;
  folder.SetConfig("<ruv_config>\n\t<windebug> 320 200 32 0 </windebug>\n</ruv_config>\n");
  folder.WriteFile("song.mid", ruvtest::MidiBytes({ruvtest::kMidiNote}));
  folder.SetScript("main.asm",
                   "new int, n\npush \"g\"\ncall gameapi, play\ngame g\nmethod init\n"
                   "push \"song.mid\"\ncall engine, playmusic\ncall engine, ismusicplaying\npop n\ncall n, print\n"
                   "push \"song.mid\"\ncall gameapi, playmusic\ncall gameapi, ismusicplaying\npop n\ncall n, print\n"
                   "call gameapi, exit\nend method\nend game\n");
  const ruvtest::RunResult r =
      folder.Run(60, {{"SDL_FORCE_SOUNDFONTS", "1"}, {"SDL_SOUNDFONTS", folder.Path() + "/none.sf2"}});
  EXPECT_EQ(r.signal, 0);
  EXPECT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(r.out, "\nint n: 0\n\nint n: 0\n");
}

}  // namespace
