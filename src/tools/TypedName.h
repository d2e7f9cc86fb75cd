// What the editors' users type: file names taken from their fields, and the fields they type
// them into.
#pragma once

#include <string>

#include "scene/xqTekst.h"
#include "tools/ToolKeys.h"

// The typed text without the blanks, tabs and line ends before and after it (xqString::Trim):
// "out/walk.ptf " names out/walk.ptf.
std::string TrimmedName(const char* typed);
// Why a (trimmed) name names no file, in the editors' words: "no file name" for none, "only a
// folder, no file name" for a name that ends in '/'; empty when it names a file.
std::string NoFileName(const std::string& name);
// Why a (trimmed) name names no file to read: NoFileName's reasons, "a folder, not a file"
// for the name of a folder, "no such file"; empty when the file can be opened.
std::string NotReadable(const std::string& name);

// A text field of the editors: typed keys edit it as they edit any text, but a key held from
// before the field took the keys types nothing into it (TypingKeys).
class ToolField : public xqTekst {
public:
  explicit ToolField(const char* text = nullptr) : xqTekst(text) {}
  void OnKey() override;
  // Unlocked when it takes the keys (GameAPI::SetActiveText): no press taken yet.
  void Unlock() override;

private:
  TypingKeys typing;
};
