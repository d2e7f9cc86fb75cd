// The script class "font": a TrueType font that scripts load and hand to text objects. Not on
// the scene. A text keeps using a font only while it lives; then it falls back to the default.
#pragma once

#include "scene/xqFont.h"

class asmClass;

class asmClassFont : public xqFont {
 public:
  enum { FONT_LOAD = 0, FONT_GETSIZE = 1, FONT_METHOD_COUNT = 2 };

  // No font open, size 0; class set, named.
  asmClassFont(asmClass* descriptor, const char* name);
  ~asmClassFont() override;

  void CallBuiltIn(int index) override;

  static asmClass* ClassDescriptor;
  static void CreateClassDescriptor();
  static void DeleteClassDescriptor();
  static asmClassObj* Create(asmClass* descriptor, const char* name);
};
