// The text of a walk-graph file as the engine and the editor write it: the slot count, then a
// "v" node per point ("slot x y depth region") and an "e" node per connection ("from to").
// Header only.
#pragma once

#include <string>
#include <vector>

namespace ruvtest {

inline std::string WalkGraphText(const std::string& count, const std::vector<std::string>& v,
                                 const std::vector<std::string>& e) {
  std::string text = "<>\n\t<graph> " + count + "\n\t</graph>\n\t<vertex> \n";
  for (const std::string& line : v) text += "\t\t<v> " + line + "\n\t\t</v>\n";
  text += "\t</vertex>\n\t<edge> \n";
  for (const std::string& line : e) text += "\t\t<e> " + line + "\n\t\t</e>\n";
  return text + "\t</edge>\n</>\n";
}

inline std::string WalkGraphText(int count, const std::vector<std::string>& v, const std::vector<std::string>& e) {
  return WalkGraphText(std::to_string(count), v, e);
}

}  // namespace ruvtest
