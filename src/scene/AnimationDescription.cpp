// Animation descriptions: the bounded reader and the byte-exact writer of the ".zrv" text.
#include "scene/AnimationDescription.h"

#include <cstring>
#include <unordered_map>

#include "foundation/ProcessEnd.h"
#include "foundation/TextHelpers.h"

namespace {

// A tag occurrence: where the tag starts and where its value starts (past the tag and the
// blanks behind it).
struct TagAt {
  int start;
  int value;
};

// Every occurrence of pattern in the text (which holds no stop byte), in order, found in one
// pass over the text.
std::vector<TagAt> FindAll(const char* text, const char* pattern) {
  std::vector<TagAt> found;
  const int patternLength = static_cast<int>(std::strlen(pattern));
  for (int start = 0; text[start] != 0;) {
    int matched = 0;
    while (matched < patternLength && text[start + matched] == pattern[matched]) matched++;
    if (matched < patternLength) {
      start++;
      continue;
    }
    EndIfQuitPending();
    int value = start + patternLength;
    while (IsBlankChar(text[value])) value++;
    found.push_back({start, value});
    start += patternLength;
  }
  return found;
}

// The word at pos, up to a blank (tab, line feed, space) or the end; pos moves past it and the
// blanks behind it.
std::string BlankWord(const char* text, int& pos) {
  int end = pos;
  while (text[end] != 0 && !IsBlankChar(text[end])) end++;
  std::string word(text + pos, static_cast<size_t>(end - pos));
  pos = SkipBlanks(text, end);
  return word;
}

// The value of the first occurrence of the tag, or the terminator's index when it is absent.
int FirstValue(const char* text, const char* tag) { return SkipPast(text, tag, 0); }

// "%d %s %d %d" of a frame; what cannot be read keeps its default.
AnimationDescription::Frame ReadFrame(const char* text, int pos) {
  AnimationDescription::Frame frame;
  int at = ScanIntValue(text, pos, frame.image);
  if (at < 0) {
    frame.image = -1;
    return frame;
  }
  at = ScanWordValue(text, at, frame.name);
  if (at >= 0) at = ScanIntValue(text, at, frame.x);
  if (at >= 0) ScanIntValue(text, at, frame.y);
  return frame;
}

void ParseText(const char* text, AnimationDescription& out) {
  const int end = static_cast<int>(std::strlen(text));

  int at = FirstValue(text, "<delay>");
  ParseInt(text + at, out.delay);

  if (text[FindText(text, "<bank>", 0)] != 0) {
    out.hasBank = true;
    at = FirstValue(text, "<bank>");
    out.bank = BlankWord(text, at);
  }

  at = FirstValue(text, "<files>");
  at += ParseInt(text + at, out.fileCount);
  if (out.fileCount == 0) {
    out.files.push_back(BlankWord(text, at));
  } else {
    // No more words than the text holds, whatever the count says.
    for (int i = 0; i < out.fileCount && at < end; i++) out.files.push_back(BlankWord(text, at));
  }

  // Actions: each "<action>" owns the "<f>" tags from its value on whose value lies below the
  // next action's value minus 5 (or the end of the text minus 5).
  std::vector<TagAt> actionTags = FindAll(text, "<action>");
  std::vector<TagAt> frameTags = FindAll(text, "<f>");
  std::vector<TagAt> loopTags = FindAll(text, "<loop>");
  std::vector<TagAt> hideTags = FindAll(text, "<hide>");
  std::vector<TagAt> soundTags = FindAll(text, "<snd>");

  // The values of these tags are read from a copy of the text in which every tag ends the text
  // before it: a name never runs on into the next tag, so that names written without white
  // space before the next tag (a damaged text) take no more than the text between the tags,
  // and reading stays linear in the length of the text.
  std::string values(text, static_cast<size_t>(end));
  for (const std::vector<TagAt>* tags : {&actionTags, &frameTags, &loopTags, &hideTags, &soundTags})
    for (const TagAt& tag : *tags) values[static_cast<size_t>(tag.start)] = 0;
  for (const char* other : {"<delay>", "<bank>", "<files>", "</action>"})
    for (const TagAt& tag : FindAll(text, other)) values[static_cast<size_t>(tag.start)] = 0;
  text = values.c_str();
  if (actionTags.empty()) {
    out.actions.emplace_back();  // a text without actions makes one nameless, frameless action
  }
  size_t firstFrame = 0;
  for (size_t k = 0; k < actionTags.size(); k++) {
    const int a = actionTags[k].value;
    const long long b = k + 1 < actionTags.size() ? actionTags[k + 1].value : end;
    out.actions.emplace_back();
    AnimationDescription::Action& action = out.actions.back();
    action.hasName = ScanWordValue(text, a, action.name) >= 0;
    while (firstFrame < frameTags.size() && frameTags[firstFrame].start < a) firstFrame++;
    for (size_t f = firstFrame; f < frameTags.size() && frameTags[f].value < b - 5; f++) {
      EndIfQuitPending();
      action.frames.push_back(ReadFrame(text, frameTags[f].value));
    }
  }

  // Flags and sounds go to the first action of their name.
  std::unordered_map<std::string, size_t> firstOfName;
  for (size_t k = out.actions.size(); k-- > 0;)
    if (out.actions[k].hasName) firstOfName[out.actions[k].name] = k;
  auto named = [&](const std::string& name) -> AnimationDescription::Action* {
    auto found = firstOfName.find(name);
    return found != firstOfName.end() ? &out.actions[found->second] : nullptr;
  };
  std::string word;
  for (const TagAt& tag : loopTags)
    if (ScanWordValue(text, tag.value, word) >= 0 && named(word) != nullptr) named(word)->loop = true;
  for (const TagAt& tag : hideTags)
    if (ScanWordValue(text, tag.value, word) >= 0 && named(word) != nullptr) named(word)->hide = true;
  for (const TagAt& tag : soundTags) {
    int frame = 0;
    std::string sound;
    int pos = ScanWordValue(text, tag.value, word);
    if (pos >= 0) pos = ScanIntValue(text, pos, frame);
    if (pos >= 0) pos = ScanWordValue(text, pos, sound);
    AnimationDescription::Action* action = pos >= 0 ? named(word) : nullptr;
    if (action == nullptr || frame < 0 || frame >= static_cast<int>(action->frames.size())) continue;
    action->frames[static_cast<size_t>(frame)].hasSound = true;
    action->frames[static_cast<size_t>(frame)].sound = sound;
  }
}

// The character inside the comment before image path i: '0' + i, counted round again before
// it would reach the byte 0xFF (or wrap to 0), which stop the reader's comment search.
char CountingCharacter(int i) { return static_cast<char>('0' + i % 207); }

void AppendField(std::string& out, const std::string& text, char separator) {
  out += text;
  out += separator;
}

void AppendIntField(std::string& out, int value, char separator) {
  out += std::to_string(value);
  out += separator;
}

}  // namespace

void ParseAnimationDescription(const char* bytes, int length, AnimationDescription& out) {
  out = AnimationDescription();
  if (length < 0 || bytes == nullptr) length = 0;
  char* text = new char[length + 1];
  if (length > 0) std::memcpy(text, bytes, static_cast<size_t>(length));
  text[length] = 0;
  // Comment removal also drops every byte 0 and 0xFF, so the rest is one terminated text.
  StripComments(text, length);
  ParseText(text, out);
  delete[] text;
}

bool ReadAnimationDescription(const char* path, AnimationDescription& out) {
  out = AnimationDescription();
  int length = 0;
  char* bytes = ReadWholeFile(path, &length);
  if (bytes == nullptr) return false;
  ParseAnimationDescription(bytes, length, out);
  delete[] bytes;
  return true;
}

std::string BankPathOf(const std::string& descriptionFolder, const std::string& bankWord) {
  return bankWord.find('/') == std::string::npos ? descriptionFolder + bankWord : bankWord;
}

std::string WriteAnimationDescription(const AnimationDescription& description) {
  std::string out;
  out += "<delay>\t";
  AppendIntField(out, description.delay, '\n');
  if (description.hasBank) {
    out += "<bank>\t";
    AppendField(out, description.bank, '\n');
  }
  out += "<files>\t";
  const std::string first = description.files.empty() ? std::string() : description.files[0];
  if (EndsWith(first.c_str(), "ruv") || EndsWith(first.c_str(), "w16")) {
    out += "0\n\t<< >>\t";
    AppendField(out, first, '\n');
  } else {
    AppendIntField(out, description.fileCount, '\n');
    for (int i = 0; i < description.fileCount; i++) {
      out += "\t<< ";
      out += CountingCharacter(i);
      out += " >>\t";
      AppendField(out, i < static_cast<int>(description.files.size()) ? description.files[i] : std::string(), '\n');
    }
  }
  for (const AnimationDescription::Action& action : description.actions) {
    if (action.loop) {
      out += "<loop>\t";
      AppendField(out, action.name, '\n');
    }
    if (action.hide) {
      out += "<hide>\t";
      AppendField(out, action.name, '\n');
    }
    for (size_t j = 0; j < action.frames.size(); j++) {
      if (!action.frames[j].hasSound) continue;
      out += "<snd>\t";
      AppendField(out, action.name, '\t');
      AppendIntField(out, static_cast<int>(j), '\t');
      AppendField(out, action.frames[j].sound, '\n');
    }
  }
  for (const AnimationDescription::Action& action : description.actions) {
    out += "<action>\t";
    AppendField(out, action.name, '\n');
    for (const AnimationDescription::Frame& frame : action.frames) {
      out += "\t<f>\t";
      AppendIntField(out, frame.image, '\t');
      AppendField(out, frame.name, '\t');
      AppendIntField(out, frame.x, '\t');
      AppendIntField(out, frame.y, '\n');
    }
  }
  out += "</action>\n";
  return out;
}
