#include "tools/toolFileLoader.h"

#include <string>

#include "engine/GameAPI.h"
#include "foundation/ValueFiles.h"
#include "scene/xqTekst.h"
#include "tools/FileReplacement.h"

toolFileLoader::toolFileLoader(const char* file, int x, int y, int w, int h, int r, int g, int b, int a)
    : label(new xqTekst("file:")), field(nullptr) {
  const int labelWidth = label->GetWidth();
  label->CreateBackground(x - labelWidth, y, labelWidth, h, r - 10, g - 10, b - 10, a);
  if (file != nullptr && file[0] != '\0') {
    memoryFile.Set(file);
    xqString remembered;
    LoadStringSetting(remembered, file, "");
    field = new xqTekst(remembered.GetText() != nullptr ? remembered.GetText() : "");
  } else {
    field = new xqTekst("");
  }
  field->CreateBackground(x, y, w, h, r, g, b, a);
  field->LetAll();
  // A long name stays in its box (its end shows), off the label.
  label->KeepInBox();
  field->KeepInBox();
  Add(label);
  Add(field);
}

toolFileLoader::~toolFileLoader() {
  // Written whole beside the old one and renamed over it: never half a name.
  std::string why;
  if (memoryFile.GetText() != nullptr) ReplaceFileWith(memoryFile.GetText(), GetText(), why);
  DeleteAll();
}

void toolFileLoader::BeginEdit(GameAPI* editor) {
  backup.Set(GetText());
  if (editor != nullptr) editor->SetActiveText(field);
}

void toolFileLoader::CancelEdit() { field->SetTextString(backup); }

const char* toolFileLoader::GetText() {
  const char* text = field->GetText();
  return text != nullptr ? text : "";
}
