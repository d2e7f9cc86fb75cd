#include "tools/ToolMessage.h"

#include <cstdio>
#include <vector>

#include "scene/xqFont.h"
#include "scene/xqTekst.h"

namespace {

// A word of the message and how many of its characters are still shown around "...".
struct Word {
  std::string text;
  size_t kept;
  std::string Shown() const {
    if (kept >= text.size()) return text;
    const size_t head = (kept + 1) / 2;
    return text.substr(0, head) + "..." + text.substr(text.size() - (kept - head));
  }
};

// Words shorter than this stay whole.
const size_t kShortestCut = 8;
// Characters a cut word keeps at least.
const size_t kLeastKept = 4;
// Pixels between the text and its box's edges.
const int kBoxMargin = 3;

std::string Join(const std::vector<Word>& words) {
  std::string joined;
  for (size_t i = 0; i < words.size(); i++) joined += (i ? " " : "") + words[i].Shown();
  return joined;
}

}  // namespace

std::string FitMessage(const std::string& message, const xqFont& font, int width) {
  if (font.TextWidth(message.c_str()) <= width) return message;
  std::vector<Word> words;
  size_t start = 0;
  while (true) {
    const size_t space = message.find(' ', start);
    const std::string text = message.substr(start, space == std::string::npos ? std::string::npos : space - start);
    words.push_back({text, text.size()});
    if (space == std::string::npos) break;
    start = space + 1;
  }
  std::string fitted = message;
  while (font.TextWidth(fitted.c_str()) > width) {
    Word* longest = nullptr;
    for (Word& word : words)
      if (word.text.size() >= kShortestCut && word.kept > kLeastKept &&
          (longest == nullptr || word.Shown().size() > longest->Shown().size()))
        longest = &word;
    if (longest == nullptr) break;
    // The first cut takes as many characters as "..." adds and one more.
    longest->kept = longest->kept >= longest->text.size() ? longest->text.size() - 4 : longest->kept - 1;
    if (longest->kept < kLeastKept) longest->kept = kLeastKept;
    fitted = Join(words);
  }
  if (font.TextWidth(fitted.c_str()) <= width) return fitted;
  // Short words only: the end gives way.
  while (!fitted.empty() && font.TextWidth((fitted + "...").c_str()) > width) fitted.pop_back();
  return fitted + "...";
}

void TellUser(xqTekst* line, const std::string& message) {
  if (line != nullptr) {
    const int box = line->GetBoxWidth();
    line->SetText(box > 0 ? FitMessage(message, *line->GetFont(), box - 2 * kBoxMargin).c_str() : message.c_str());
  }
  std::printf("%s\n", message.c_str());
  std::fflush(stdout);
}
