#include "tools/toolFileLoader.h"

#include <string>

#include "engine/GameAPI.h"
#include "foundation/FileReplacement.h"
#include "foundation/ValueFiles.h"
#include "scene/xqTekst.h"
#include "tools/TypedName.h"

namespace {

// The label's box holds its text with this much room on either side and stands this far left
// of the field, so that it reads as the field's label and a long name cut at the field's edge
// does not run into it.
const int kLabelPadding = 4;
const int kLabelGap = 4;

}  // namespace

toolFileLoader::toolFileLoader(const char* file, int x, int y, int w, int h, int r, int g, int b, int a)
    : label(new xqTekst("file:")), field(nullptr) {
  const int labelWidth = label->GetWidth() + 2 * kLabelPadding;
  label->CreateBackground(x - kLabelGap - labelWidth, y, labelWidth, h, r - 10, g - 10, b - 10, a);
  if (file != nullptr && file[0] != '\0') {
    memoryFile.Set(file);
    xqString remembered;
    LoadStringSetting(remembered, file, "");
    field = new ToolField(remembered.GetText() != nullptr ? remembered.GetText() : "");
  } else {
    field = new ToolField("");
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
