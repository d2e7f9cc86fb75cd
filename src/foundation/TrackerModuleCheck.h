// Tracker modules (MOD, S3M, XM, IT) as the mixer's module reader (MikMod) takes them, checked
// before it sees them. MikMod picks its reader by asking each of its readers in a fixed order
// whether the bytes are theirs (unpackers first, then 669, AMF, ASY, DSM, FAR, GDM, IT, IMF,
// MOD, MED, MTM, OKT, S3M, STM, STX, ULT, UMX, UNI, XM, and the 15-sample MOD last); bytes
// are accepted only when the first reader that would say yes is the one of their format, so
// no reader the engine has not checked for ever sees them.
//
// MikMod trusts what a module says of itself: it follows every offset into the file and
// reads every length it is given, and a part past the end is read as bytes it never wrote
// (a module cut short makes it branch on uninitialised memory), or sizes its buffers (a
// sample length of 0xFFFFFFFF allocates hundreds of megabytes). So every part the reader
// follows must lie inside the file:
//  - MOD: the header, the patterns the order list names, every sample's data after them;
//    1 to 64 channels (the reader's channel tables hold 64);
//  - S3M: the header, order list and pointers, each instrument's header and sample data,
//    each pattern's start;
//  - XM: the header, in a version the reader knows (1.02 to 1.04), the patterns and the
//    instruments as the reader walks them, every sample's data;
//  - IT: the header, order list and pointers, the song message, the MIDI macros (each a
//    32-byte text with its end inside it), each instrument's and sample's header, every
//    sample's data (compressed samples block by block), and every pattern's packed rows
//    within the pattern's packed length.
// And as the player indexes an XM or IT instrument's envelopes by their loop and sustain
// points, an envelope in use must have those among its own points (else it reads far past
// the instrument).
// Refused: 15-sample MODs (no signature to recognise them by) and packed modules (MMCMP,
// PowerPacker, ...): the engine cannot tell them from other bytes or check them.
//
// No SDL here: a pure reading of bytes, like the sound file checks it serves.
#pragma once

#include <cstddef>

enum class TrackerFormat { None, Mod, S3m, Xm, It };

namespace trackermodule {

// The format of the bytes when MikMod reads them with that format's reader and every part it
// follows lies inside them; None otherwise.
TrackerFormat Check(const unsigned char* bytes, size_t size);

}  // namespace trackermodule
