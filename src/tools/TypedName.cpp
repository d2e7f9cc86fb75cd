/*
 * Turns typed text into file names and says why a name names no file, checking the trimmed name's
 * form first and the file system only after. ToolField hands a key to the text editing only when
 * its TypingKeys takes it, and forgets the last taken press each time the field is unlocked.
 */
#include "tools/TypedName.h"

#include <sys/stat.h>

#include "foundation/TextHelpers.h"
#include "foundation/xqString.h"

std::string TrimmedName(const char* typed) {
  xqString name(typed != nullptr ? typed : "");
  name.Trim();
  return name.GetText() != nullptr ? name.GetText() : "";
}

std::string NoFileName(const std::string& name) {
  if (name.empty()) return "no file name";
  if (name.back() == '/') return "only a folder, no file name";
  return "";
}

std::string NotReadable(const std::string& name) {
  const std::string noFile = NoFileName(name);
  if (!noFile.empty()) return noFile;
  struct stat info;
  // The folder check runs before the existence check so that a folder gets its own reason; when
  // stat fails, the name goes on to FileExists.
  if (stat(name.c_str(), &info) == 0 && S_ISDIR(info.st_mode)) return "a folder, not a file";
  if (!FileExists(name.c_str())) return "no such file";
  return "";
}

void ToolField::OnKey() {
  if (typing.Takes()) xqTekst::OnKey();
}

void ToolField::Unlock() {
  typing.Forget();
  xqTekst::Unlock();
}
