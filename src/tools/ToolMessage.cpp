#include "tools/ToolMessage.h"

#include <cstdio>

#include "scene/xqTekst.h"

void TellUser(xqTekst* line, const std::string& message) {
  if (line != nullptr) line->SetText(message.c_str());
  std::printf("%s\n", message.c_str());
  std::fflush(stdout);
}
