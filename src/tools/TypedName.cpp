#include "tools/TypedName.h"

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
