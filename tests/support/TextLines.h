// The lines of a text file, and the prefix test the document readers of the tests share.
#pragma once

#include <fstream>
#include <string>
#include <vector>

namespace ruvtest {

// Every line of the file, without its line end; none when it cannot be read.
inline std::vector<std::string> ReadLines(const std::string& path) {
  std::ifstream in(path);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

inline bool StartsWith(const std::string& text, const std::string& start) {
  return text.compare(0, start.size(), start) == 0;
}

}  // namespace ruvtest
