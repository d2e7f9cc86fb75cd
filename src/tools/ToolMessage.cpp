#include "tools/ToolMessage.h"

#include <SDL/SDL_ttf.h>

#include <algorithm>
#include <climits>
#include <cstdio>
#include <vector>

#include "engine/SceneManager.h"
#include "scene/xqFont.h"

namespace {

// The marks around a file name: characters no typed name holds.
const char kNameStart = '\x01';
const char kNameEnd = '\x02';

// A cut name keeps at least this many of its characters around "...".
const size_t kLeastKept = 6;
const size_t kDots = 3;

// A piece of a message: plain words, or a file name.
struct Part {
  std::string text;
  bool file;
};

// The message in its pieces; a line end shows as a blank (the line holds one line).
std::vector<Part> Parts(const std::string& message) {
  std::vector<Part> parts;
  Part current{"", false};
  for (char c : message) {
    if (c == kNameStart || c == kNameEnd) {
      if (!current.text.empty()) parts.push_back(current);
      current = Part{"", c == kNameStart};
      continue;
    }
    current.text += c == '\n' || c == '\r' ? ' ' : c;
  }
  if (!current.text.empty()) parts.push_back(current);
  return parts;
}

// The name in at most cap characters: its head and its tail around "...". The tail, where a
// name's number and extension are, keeps the larger half and does not begin with the dot of
// the extension.
std::string Shortened(const std::string& name, size_t cap) {
  if (name.size() <= cap) return name;
  const size_t kept = cap - kDots;
  size_t tail = (kept + 1) / 2;
  if (name[name.size() - tail] == '.' && kept - tail > 1) tail++;
  return name.substr(0, kept - tail) + "..." + name.substr(name.size() - tail);
}

// The message with every file name longer than cap shortened to cap characters.
std::string Joined(const std::vector<Part>& parts, size_t cap) {
  std::string joined;
  for (const Part& part : parts) joined += part.file ? Shortened(part.text, cap) : part.text;
  return joined;
}

}  // namespace

std::string FileName(const std::string& name) {
  if (name.empty()) return name;
  std::string marked(1, kNameStart);
  for (char c : name)
    if (c != kNameStart && c != kNameEnd) marked += c;
  return marked + kNameEnd;
}

std::string PlainMessage(const std::string& message) {
  std::string plain;
  for (char c : message)
    if (c != kNameStart && c != kNameEnd) plain += c;
  return plain;
}

int BlankAdvance(const xqFont& font) {
  TTF_Font* ttf = font.GetTTFFont();
  int minX = 0, maxX = 0, minY = 0, maxY = 0, advance = 0;
  if (ttf != nullptr && TTF_GlyphMetrics(ttf, ' ', &minX, &maxX, &minY, &maxY, &advance) == 0 && advance > 0)
    return advance;
  return font.GetSize();
}

int MessageWidth(const std::string& text, const xqFont& font) {
  const int blank = BlankAdvance(font);
  long long width = 0;
  size_t start = 0;
  while (true) {
    const size_t space = text.find(' ', start);
    width += font.TextWidth(text.substr(start, space == std::string::npos ? std::string::npos : space - start).c_str());
    if (space == std::string::npos) break;
    width += blank;
    start = space + 1;
  }
  return static_cast<int>(std::min<long long>(width, 0x7fffffff));
}

std::string FitMessage(const std::string& message, const xqFont& font, int width) {
  const std::vector<Part> parts = Parts(message);
  const std::string whole = Joined(parts, std::string::npos);
  auto fits = [&font, width](const std::string& text) { return MessageWidth(text, font) <= width; };
  if (fits(whole)) return whole;
  // The names shortened to one length, the largest that fits: the longest names lose the most,
  // the short ones nothing.
  size_t longest = 0;
  for (const Part& part : parts)
    if (part.file) longest = std::max(longest, part.text.size());
  const size_t shortest = kLeastKept + kDots;
  std::string fitted = whole;
  if (longest > shortest) {
    fitted = Joined(parts, shortest);
    if (fits(fitted)) {
      size_t low = shortest, high = longest;  // low fits, high does not
      while (high - low > 1) {
        const size_t middle = low + (high - low) / 2;
        if (fits(Joined(parts, middle)))
          low = middle;
        else
          high = middle;
      }
      return Joined(parts, low);
    }
  }
  // Not enough: the longest beginning that fits with "...".
  size_t low = 0, high = fitted.size();  // a beginning of low characters fits
  while (high > low) {
    const size_t middle = low + (high - low + 1) / 2;
    if (fits(fitted.substr(0, middle) + "..."))
      low = middle;
    else
      high = middle - 1;
  }
  return fitted.substr(0, low) + "...";
}

ToolMessageLine::ToolMessageLine(int x, int y, int w, int h, int r, int g, int b) : xqTekst("") {
  CreateBackground(x, y, w, h, r, g, b, 255);
}

void ToolMessageLine::Draw() {
  Obraz::Draw();
  const char* shown = GetText();
  if (shown == nullptr || shown[0] == '\0' || !IsVisible()) return;
  xqFont* font = GetFont();
  const std::string text(shown);
  const int blank = BlankAdvance(*font);
  long long x = static_cast<long long>(GetScreenX()) + kMargin;
  const int y = GetScreenY() + (GetHeight() - font->TextHeight(shown)) / 2;
  // Word by word: the glyphs as the font draws them, the blanks between at the font's advance.
  size_t start = 0;
  while (true) {
    const size_t space = text.find(' ', start);
    const std::string word = text.substr(start, space == std::string::npos ? std::string::npos : space - start);
    if (x > INT_MAX) break;
    font->DrawText(word.c_str(), static_cast<int>(x), y);
    if (space == std::string::npos) break;
    x += font->TextWidth(word.c_str()) + blank;
    start = space + 1;
  }
}

void ToolMessageLine::SetMessage(const std::string& message) {
  const int box = GetBoxWidth();
  SetText(box > 0 ? FitMessage(message, *GetFont(), box - 2 * kMargin).c_str() : PlainMessage(message).c_str());
  SceneManager::RequestRedraw();
}

void TellUser(ToolMessageLine* line, const std::string& message) {
  if (line != nullptr) line->SetMessage(message);
  std::printf("%s\n", PlainMessage(message).c_str());
  std::fflush(stdout);
}
