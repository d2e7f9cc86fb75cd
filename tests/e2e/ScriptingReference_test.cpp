// The game author's reference, docs/scripting.md, against what a script start registers (the
// language's own words and the classes the start-up plugs in): every method name of every
// built-in class and object, the common methods, the event names and the instructions must be
// in the document, each method in the section of its class, and every method the document
// lists must exist. So a method added, renamed or removed without its line in the reference
// fails here, naming the class and the method.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "app/BuiltinClasses.h"
#include "foundation/NameTrie.h"
#include "foundation/xqString.h"
#include "script/asmClass.h"
#include "script/asmClassObj.h"
#include "script/asmInterpreter.h"
#include "scriptlib/MethodTableKit.h"

namespace {

std::string ReferencePath() {
  const char* dir = std::getenv("RUV_SOURCE_DIR");
  std::string root = dir != nullptr && *dir != 0 ? dir : ".";
  return root + "/docs/scripting.md";
}

std::vector<std::string> ReadLines(const std::string& path) {
  std::ifstream in(path);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

bool StartsWith(const std::string& text, const std::string& start) { return text.compare(0, start.size(), start) == 0; }

// The lines of the section whose heading (a line starting with "## ") starts with `heading`,
// up to the next such heading; empty when there is none.
std::vector<std::string> Section(const std::vector<std::string>& lines, const std::string& heading) {
  std::vector<std::string> body;
  bool inside = false;
  for (const std::string& line : lines) {
    if (StartsWith(line, "## ")) {
      if (inside) break;
      inside = StartsWith(line, heading);
      continue;
    }
    if (inside) body.push_back(line);
  }
  return body;
}

// Every `quoted` token of a text, in order.
std::vector<std::string> Backticked(const std::string& text) {
  std::vector<std::string> tokens;
  size_t at = 0;
  while ((at = text.find('`', at)) != std::string::npos) {
    size_t end = text.find('`', at + 1);
    if (end == std::string::npos) break;
    tokens.push_back(text.substr(at + 1, end - at - 1));
    at = end + 1;
  }
  return tokens;
}

// The method names a section documents: the `names` in the first cell of its table rows.
std::set<std::string> DocumentedMethods(const std::vector<std::string>& section) {
  std::set<std::string> names;
  for (const std::string& line : section) {
    if (!StartsWith(line, "| `")) continue;
    const size_t cellEnd = line.find('|', 1);
    for (const std::string& name : Backticked(line.substr(1, cellEnd - 1))) names.insert(name);
  }
  return names;
}

std::set<std::string> Names(const NameTrie<int>* table) {
  std::set<std::string> names;
  if (table == nullptr) return names;
  xqString** list = nullptr;
  int count = 0;
  table->CollectNames(list, count);
  for (int i = 0; i < count; i++) {
    const NameTrie<int>* entry = table->Find(list[i]->GetText());
    if (entry != nullptr && entry->value >= 0) names.insert(list[i]->GetText());
    delete list[i];
  }
  delete[] list;
  return names;
}

std::set<std::string> Keys(const std::map<std::string, int>& table) {
  std::set<std::string> keys;
  for (const auto& entry : table) keys.insert(entry.first);
  return keys;
}

// A built-in class as a script start registers it: the heading of its section in the
// reference and its method names.
struct BuiltinClass {
  std::string heading;
  std::set<std::string> methods;
};

class ScriptingReferenceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    RegisterBuiltinClasses();
    interpreter.CreateBuiltins();
    interpreter.InitTypes();
    interpreter.InitOpcodes();
    lines = ReadLines(ReferencePath());
    ASSERT_FALSE(lines.empty()) << "cannot read " << ReferencePath();
  }

  // Every type word of the type table (int, img, path, ...) and every built-in object
  // ("gameapi", "engine", ...), with the methods of its class descriptor.
  std::vector<BuiltinClass> BuiltinClasses() {
    std::vector<BuiltinClass> classes;
    xqString** words = nullptr;
    int count = 0;
    interpreter.types->CollectNames(words, count);
    for (int i = 0; i < count; i++) {
      const NameTrie<asmClass>* type = interpreter.types->Find(words[i]->GetText());
      if (type != nullptr && type->value >= 4)
        classes.push_back({"## \"" + std::string(words[i]->GetText()) + "\"", Keys(ruvtest::MethodTable(type->payload))});
      delete words[i];
    }
    delete[] words;
    xqString** objects = nullptr;
    count = 0;
    interpreter.globalObjects->CollectNames(objects, count);
    for (int i = 0; i < count; i++) {
      const NameTrie<asmClassObj>* entry = interpreter.globalObjects->Find(objects[i]->GetText());
      if (entry != nullptr && entry->payload != nullptr)
        classes.push_back({"## \"" + std::string(objects[i]->GetText()) + "\"",
                           Keys(ruvtest::MethodTable(entry->payload->GetClass()))});
      delete objects[i];
    }
    delete[] objects;
    return classes;
  }

  asmInterpreter interpreter;
  std::vector<std::string> lines;
};

TEST_F(ScriptingReferenceTest, EveryMethodOfEveryClassIsInItsSectionAndNoOtherIs) {
  std::vector<BuiltinClass> classes = BuiltinClasses();
  classes.push_back({"## Common methods", Names(asmClassObj::CommonMethodTable())});
  // The sixteen type words and the four built-in objects, and the common methods.
  ASSERT_EQ(classes.size(), 21u);
  for (const BuiltinClass& cls : classes) {
    const std::vector<std::string> section = Section(lines, cls.heading);
    ASSERT_FALSE(section.empty()) << "no section " << cls.heading << " in docs/scripting.md";
    const std::set<std::string> documented = DocumentedMethods(section);
    for (const std::string& method : cls.methods)
      EXPECT_TRUE(documented.count(method)) << cls.heading << ": the method `" << method << "` is not documented";
    for (const std::string& name : documented)
      EXPECT_TRUE(cls.methods.count(name)) << cls.heading << ": `" << name << "` is documented but is no method";
  }
}

TEST_F(ScriptingReferenceTest, EveryEventAndInstructionIsInTheLanguagePart) {
  const std::vector<std::string> language = Section(lines, "## The language");
  ASSERT_FALSE(language.empty());
  std::string text;
  for (const std::string& line : language) text += line + "\n";

  // An event is a "name" in the first cell of a row of the table of events.
  std::string eventCells;
  for (const std::string& line : language)
    if (StartsWith(line, "| \"")) eventCells += line.substr(0, line.find('|', 1)) + "\n";
  const std::set<std::string> events = Names(asmClassObj::EventTable());
  EXPECT_EQ(events.size(), 10u);
  for (const std::string& event : events)
    EXPECT_NE(eventCells.find("\"" + event + "\""), std::string::npos) << "the event \"" << event << "\" is not in the table of events";

  // An instruction is documented as `name` or `name operands`.
  std::set<std::string> written;
  for (const std::string& token : Backticked(text)) written.insert(token.substr(0, token.find(' ')));
  const std::set<std::string> instructions = Names(interpreter.opcodes);
  EXPECT_EQ(instructions.size(), static_cast<size_t>(asmInterpreter::kOpcodeCount));
  for (const std::string& instruction : instructions)
    EXPECT_TRUE(written.count(instruction)) << "the instruction `" << instruction << "` is not documented";
}

}  // namespace
