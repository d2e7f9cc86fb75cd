// Fuzz target: the three text forms of "db" tables over arbitrary bytes: the separated, the
// blank-separated and the structured reader; the rows read are written in both writable
// forms and read back.
#include <cstddef>
#include <cstdint>
#include <string>

#include "FuzzSupport.h"
#include "foundation/TableText.h"

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  fuzz::Start(argc, argv);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const char* text = reinterpret_cast<const char*>(data);
  TableRows rows;
  char separator = 0;
  tabletext::ReadSeparated(text, size, rows, separator);
  const std::string separated = tabletext::SeparatedText(rows, separator != 0 ? separator : ';');
  tabletext::ReadSeparated(separated.data(), separated.size(), rows, separator);

  tabletext::ReadBlankSeparated(text, size, rows);
  const std::string blank = tabletext::BlankSeparatedText(rows);
  tabletext::ReadBlankSeparated(blank.data(), blank.size(), rows);

  tabletext::StructuredError error;
  tabletext::ReadStructured(text, size, rows, error);
  return 0;
}
