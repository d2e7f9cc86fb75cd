#include "scene/MenuFiles.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <initializer_list>

#include "foundation/ProcessEnd.h"
#include "foundation/TextHelpers.h"
#include "foundation/xqBase.h"

namespace {

// Reads up to as many ints as there are fields (four at most) from text into the fields, in
// order; a field the text lacks keeps its value. Returns and sets rest as ScanInts does.
int ScanFields(const char* text, std::initializer_list<int*> fields, const char** rest = nullptr) {
  int values[4];
  const int count = static_cast<int>(std::min<size_t>(fields.size(), 4));
  int* const* field = fields.begin();
  for (int i = 0; i < count; i++) values[i] = *field[i];
  const int read = ScanInts(text, values, count, rest);
  for (int i = 0; i < count; i++) *field[i] = values[i];
  return read;
}

// The three words of an item node; a word the text lacks keeps the value it had.
void ReadItemWords(const char* text, std::string& label, std::string& submenu, std::string& items) {
  const char* p = text;
  std::string word;
  if (!ScanWord(p, word, kMenuItemWordMax)) return;
  label = word;
  if (!ScanWord(p, word, kMenuItemWordMax)) return;
  submenu = word;
  if (ScanWord(p, word, kMenuItemWordMax)) items = word;
}

}  // namespace

MenuDirection MenuDirectionOf(const char* word) {
  if (word == nullptr) return MenuDirection::kNone;
  if (std::strcmp(word, "right") == 0) return MenuDirection::kRight;
  if (std::strcmp(word, "bottom") == 0) return MenuDirection::kBottom;
  if (std::strcmp(word, "top") == 0) return MenuDirection::kTop;
  if (std::strcmp(word, "left") == 0) return MenuDirection::kLeft;
  return MenuDirection::kNone;
}

void ReadMenuDescription(xqBase& document, MenuDescription& out) {
  out = MenuDescription();
  bool found = false;
  ScanFields(document.KeyText("size"), {&out.width, &out.height});
  ScanFields(document.KeyText("color"), {&out.red, &out.green, &out.blue, &out.alpha});
  ScanFields(document.KeyText("border"), {&out.border});
  const char* text = document.KeyText("subbutton", &found);
  if (found) {
    out.hasSubbutton = true;
    out.subWidth = out.width;
    out.subHeight = out.height;
    ScanFields(text, {&out.subWidth, &out.subHeight});
  }

  text = document.KeyText("menu", &found);
  if (!found) {
    document.GoRoot();
    return;
  }
  out.hasMenu = true;
  const char* rest = nullptr;
  if (ScanFields(text, {&out.x, &out.y}, &rest) == 2) ScanWord(rest, out.direction, kMenuDirectionMax);

  // The items: the children of "menu", their children the submenus, in pre-order. A level
  // ends where the cursor reaches a node of another parent.
  struct Level {
    xqBase* parentNode;
    int parentItem;
    int depth;
  };
  xqBase* menuNode = document.GetCurrent();
  document.Next();
  if (!document.WentDown()) {  // no items
    document.GoRoot();
    return;
  }
  std::vector<Level> levels{{menuNode, -1, 1}};
  // The words of the item read last: an item's text that lacks a word keeps them. The
  // direction of the top level starts as the scratch for the items' direction.
  std::string label, submenuDirection, itemDirection = out.direction;
  while (!levels.empty()) {
    if (document.GetParent() != levels.back().parentNode) {
      levels.pop_back();
      continue;
    }
    EndIfQuitPending();
    if (out.items.size() >= static_cast<size_t>(kMenuMaxItems)) {
      FatalEnd("\nmenu too large: more than %d items\n", kMenuMaxItems);
    }
    xqBase* node = document.GetCurrent();
    ReadItemWords(document.GetText(), label, submenuDirection, itemDirection);
    MenuItemDescription item;
    const char* name = document.GetName();
    item.name = name != nullptr ? name : "";
    item.label = label;
    for (char& c : item.label)
      if (c == '_') c = ' ';
    item.submenuDirection = submenuDirection;
    item.itemDirection = itemDirection;
    item.parent = levels.back().parentItem;
    const int index = static_cast<int>(out.items.size());
    out.items.push_back(item);

    document.Next();
    if (document.WentDown()) {
      // Children with no side to open on: building ends here, at every level.
      if (MenuDirectionOf(submenuDirection.c_str()) == MenuDirection::kNone) break;
      if (levels.back().depth >= kMenuMaxDepth) {
        std::printf("\nmenu: items nested deeper than %d levels are not built\n", kMenuMaxDepth);
        break;
      }
      levels.push_back({node, index, levels.back().depth + 1});
    }
  }
  document.GoRoot();
}

bool ReadMenuDescription(const char* path, MenuDescription& out) {
  xqBase document;
  const bool loaded = path != nullptr && document.LoadTelling(path, "menu description") != 0;
  ReadMenuDescription(document, out);
  return loaded;
}

namespace {

// An item list holds its two direction entries and at most kMenuMaxItems labels.
void CheckItemListSize(int entries) {
  if (entries <= kMenuMaxItems + 2) return;
  FatalEnd("\nmenu item list too large: more than %d items\n", kMenuMaxItems);
}

}  // namespace

int ReadMenuItemList(const char* path, xqVector<xqString>& list) {
  list.free();
  if (path == nullptr) return 0;
  if (EndsWith(path, "vec")) {
    int present = 0;
    const int answer = list.load(path, &present);
    // The list keeps only the words the file has, not the last one repeated for those it
    // lacks.
    if (present < list.size()) list.removeRange(present, list.size() - present);
    CheckItemListSize(list.size());
    return answer;
  }
  if (EndsWith(path, ".db")) {
    xqBase document;
    if (!document.LoadTelling(path, "menu item list")) return 0;
    document.GoRoot();
    do {
      EndIfQuitPending();
      const char* name = document.GetName();
      if (name != nullptr && std::strcmp(name, "submenu") == 0) {
        xqString entry(document.GetText() != nullptr ? document.GetText() : "");
        entry.Trim();
        CheckItemListSize(list.size() + 1);
        list.add(entry);
      }
      document.Next();
    } while (document.GetCurrent() != document.GetRoot());
    return 1;
  }
  return 0;
}
