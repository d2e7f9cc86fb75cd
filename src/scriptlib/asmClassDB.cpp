// The script class "db": table operations, the dispatch of its built-in methods, and its
// files through the table text forms.
#include "scriptlib/asmClassDB.h"

#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "foundation/FileReplacement.h"
#include "foundation/ProcessEnd.h"
#include "foundation/TextHelpers.h"
#include "scene/ScriptLookup.h"
#include "script/BuiltinSupport.h"
#include "script/ScriptError.h"
#include "script/asmClass.h"
#include "scriptlib/asmClassVector.h"

asmClass* asmClassDB::ClassDescriptor = nullptr;

namespace {

// Method names in the order of the DB_ enum: the descriptor's method i reaches CallBuiltIn as case
// i.
const char* const kMethodNames[asmClassDB::DB_METHOD_COUNT] = {
    "add",      "get",     "set",        "getrowsno", "getcolsno",   "free",       "load",
    "save",     "print",   "setseparator", "setsize", "addrow",      "findbyrow",  "copyvec",
    "loadscript", "swap",  "removeat",   "removen",   "rowinrange",  "loadbeh",    "readonly",
    "addbegin", "addbeginrow", "savescript", "removerow", "getvec"};

// Unnamed tables and null paths print as "null" in messages.
const char* NameOrNull(const char* name) { return name != nullptr ? name : "null"; }

// Every bound of a table ends the program the same way: the message, then the count asked for.
[[noreturn]] void TooLarge(const char* message, const std::string& asked) { ScriptError(message, asked.c_str()); }

}  // namespace

asmClassDB::asmClassDB(asmClass* descriptor, const char* name) : asmClassObj(descriptor) { SetName(name); }

void asmClassDB::CreateClassDescriptor() { NewBuiltinDescriptor(ClassDescriptor, kMethodNames, DB_METHOD_COUNT); }

void asmClassDB::DeleteClassDescriptor() { DeleteBuiltinDescriptor(ClassDescriptor); }

asmClassObj* asmClassDB::Create(asmClass* descriptor, const char* name) { return new asmClassDB(descriptor, name); }

// --- table operations ---

const char* asmClassDB::Get(int row, int cell) {
  const char* name = NameOrNull(GetName());
  // Example: get(3, 0) on a 3-row table prints "wrong row: 3 rowsno: 3", then the whole table,
  // then ends the program.
  if (!RowInRange(row)) {
    EndWithTable("\ndb " + std::string(name) + " error: wrong row: " + std::to_string(row) +
                 " rowsno: " + std::to_string(GetRowCount()) + "\n");
  }
  const TableRow& cells = rows[row];
  // cell is checked to be non-negative first, so the comparison with the row's size is made only
  // for cell >= 0.
  if (cell < 0 || cell >= cells.size()) {
    EndWithTable("\ndb " + std::string(name) + " error: wrong col: " + std::to_string(cell) + " row: " +
                 std::to_string(row) + " colsno: " + std::to_string(cells.size()) + "\n");
  }
  // This may be null for a cell without text; the dispatch pushes it as is.
  return cells.text(cell);
}

void asmClassDB::EndWithTable(const std::string& head) const {
  // As every fatal error: the place first (while a game runs), then the message. The table is
  // streamed, not gathered into one text, as it may be as large as a table can be.
  PrintScriptContext();
  // The head is written with its byte count. The order is place, head, table, a newline, then exit
  // code 1.
  std::fwrite(head.data(), 1, head.size(), stdout);
  Print();
  std::fputs("\n", stdout);
  EndProcess(1);
}

void asmClassDB::Set(int row, int cell, const char* text) {
  // Only the row is checked here; a cell out of range is left to the row's own set.
  if (RowInRange(row)) rows[row].set(cell, text);
}

void asmClassDB::AddCell(int row, const char* text, bool atBegin) {
  // Example: add(-1, "a") on a 2-row table appends row 2 and puts "a" in it. A new row still
  // passes the room check in AddRow.
  if (row < 0) {
    AddRow();
    row = GetRowCount() - 1;
  } else if (row >= GetRowCount()) {
    FatalMessage("asmClassDB::%s->%s: row behind range %d\n", NameOrNull(GetName()), atBegin ? "AddBegin" : "Add",
                 row);
  }
  // The limit is checked before inserting, so a full row is never grown; the message names the
  // row.
  if (rows[row].size() >= kMaxTableCells)
    TooLarge("db row too long, at most 16777216 cells:", std::to_string(row));
  if (atBegin)
    rows[row].addBegin(text);
  else
    rows[row].add(text);
}

void asmClassDB::Add(int row, const char* text) { AddCell(row, text, false); }

void asmClassDB::AddBegin(int row, const char* text) { AddCell(row, text, true); }

void asmClassDB::AddRow() {
  CheckRoomForRow();
  rows.emplace_back();
}

void asmClassDB::AddRowBegin() {
  CheckRoomForRow();
  rows.emplace(rows.begin());
}

void asmClassDB::CheckRoomForRow() const {
  // The message reports the row count that adding would reach, which is the limit plus one.
  if (GetRowCount() >= kMaxTableRows)
    TooLarge("db too many rows, at most 16777216:", std::to_string(static_cast<long long>(GetRowCount()) + 1));
}

void asmClassDB::RemoveAt(int row, int cell) {
  if (RowInRange(row) && cell >= 0 && cell < rows[row].size()) rows[row].removeAt(cell);
}

void asmClassDB::RemoveN(int row, int cell, int count) {
  // Removals past the end of the row would do nothing.
  if (count >= 1 && cell >= 0 && RowInRange(row) && cell < rows[row].size()) rows[row].removeRange(cell, count);
}

void asmClassDB::RemoveRow(int row) {
  // Erasing shifts every later row down by one index.
  if (RowInRange(row)) rows.erase(rows.begin() + row);
}

void asmClassDB::SwapRows(int i, int j) {
  // Swapping a row with itself is skipped.
  if (RowInRange(i) && RowInRange(j) && i != j) std::swap(rows[i], rows[j]);
}

int asmClassDB::GetColsNo(int row) {
  if (!RowInRange(row)) FatalMessage("asmClassDB::GetColsNo: row behind range %d\n", row);
  return rows[row].size();
}

int asmClassDB::FindByRow(const char* text) const {
  for (int i = 0; i < GetRowCount(); i++)
    if (rows[i].size() > 0 && rows[i].equals(0, text)) return i;
  return -1;
}

void asmClassDB::FreeRows() { rows.clear(); }

void asmClassDB::SetSize(int rowCount, int cellCount) {
  // Checked before FreeRows, so a refused size leaves the table unchanged. The product is taken in
  // long long: 100000 x 100000 is 10^10, which would overflow int. Negative counts skip this test
  // and simply give no rows or empty rows.
  if (rowCount > kMaxTableRows ||
      (rowCount > 0 && cellCount > 0 && static_cast<long long>(rowCount) * cellCount > kMaxTableCells))
    TooLarge("db setsize too large, at most 16777216 rows and 16777216 cells:",
             std::to_string(rowCount) + " x " + std::to_string(cellCount));
  FreeRows();
  separator = ' ';
  for (int i = 0; i < rowCount; i++) {
    // A quit is checked once per row and every 4096 cells (j = 4095, 8191, ...), so a large fill
    // can be ended.
    EndIfQuitPending();
    AddRow();
    // Reserving once avoids repeated growth while the "0" cells are appended.
    if (cellCount > 0) rows.back().reserve(cellCount);
    for (int j = 0; j < cellCount; j++) {
      if (j % 4096 == 4095) EndIfQuitPending();
      rows.back().add("0");
    }
  }
}

void asmClassDB::Print() const {
  std::printf("data base %s:\n", NameOrNull(GetName()));
  for (int i = 0; i < GetRowCount(); i++) {
    std::printf("row: %d ", i);
    rows[i].print();
  }
  std::printf("\n");
}

// --- files ---

std::unique_ptr<char[]> asmClassDB::ReadTableFile(const char* path, size_t& size) {
  int length = 0;
  // A file that cannot be read is fatal; otherwise the buffer is owned here and its length is
  // returned through size.
  std::unique_ptr<char[]> data(ReadWholeFile(path, &length));
  if (data == nullptr) FatalMessage("failed to open %s\n", NameOrNull(path));
  size = static_cast<size_t>(length);
  return data;
}

void asmClassDB::WriteTableFile(const char* path, const std::function<void(const tabletext::TextSink&)>& write) {
  std::string why;
  const int saved = ReplaceFile(
      path,
      [&write](std::FILE* file) {
        // After a failed write (a full disk) the rest is not even tried.
        write([file](const char* text, size_t n) {
          // Once the stream reports an error, later pieces are dropped instead of being written.
          if (std::ferror(file) == 0) std::fwrite(text, 1, n, file);
        });
        // The writer always reports success; whether the new file replaces the old one is left to
        // ReplaceFile, with why set when it fails.
        return true;
      },
      why);
  // The old file stays as it was, and no temporary file is left, when the program ends here.
  // A save a quit cut short was named then, and the quit goes on.
  if (!saved && !CutByQuit(why)) FatalMessage("failed to open %s\n", NameOrNull(path));
}

void asmClassDB::Save(const char* path) const {
  // "save" writes with the table's current separator; SaveScript below ignores it and uses the
  // blank-separated form.
  WriteTableFile(path, [this](const tabletext::TextSink& sink) { tabletext::WriteSeparated(rows, separator, sink); });
}

void asmClassDB::SaveScript(const char* path) const {
  WriteTableFile(path, [this](const tabletext::TextSink& sink) { tabletext::WriteBlankSeparated(rows, sink); });
}

void asmClassDB::Load(const char* path) {
  size_t size = 0;
  std::unique_ptr<char[]> data = ReadTableFile(path, size);
  // Unlike LoadScript and LoadBeh, this keeps the current separator and reads with it.
  tabletext::ReadSeparated(data.get(), size, rows, separator);
}

void asmClassDB::LoadScript(const char* path) {
  size_t size = 0;
  std::unique_ptr<char[]> data = ReadTableFile(path, size);
  separator = ' ';
  tabletext::ReadBlankSeparated(data.get(), size, rows);
}

void asmClassDB::LoadBeh(const char* path) {
  size_t size = 0;
  std::unique_ptr<char[]> data = ReadTableFile(path, size);
  separator = ' ';
  tabletext::StructuredError error;
  // A parse failure ends the program with the parser's message and state number.
  if (!tabletext::ReadStructured(data.get(), size, rows, error))
    FatalMessage("%s: db.loadbeh error: %s state: %d \n", NameOrNull(GetName()), error.message, error.state);
}

// --- dispatch ---

void asmClassDB::CallBuiltIn(int index) {
  switch (index) {
    case DB_GET: {
      // The script order is (row, cell); the arguments pop last-first, as in every case below.
      int cell = PopArgInt();
      int row = PopArgInt();
      PushArg(Get(row, cell));
      break;
    }
    // A popped text stays valid while the slots below it are only read.
    case DB_SET: {
      // The text is popped before the two ints below it.
      const char* text = PopArgString();
      int cell = PopArgInt();
      int row = PopArgInt();
      Set(row, cell, text);
      break;
    }
    case DB_ADD:
    case DB_ADDBEGIN: {
      const char* text = PopArgString();
      int row = PopArgInt();
      // The two methods share one case and differ only in atBegin.
      AddCell(row, text, index == DB_ADDBEGIN);
      break;
    }
    case DB_ADDROW:
      AddRow();
      // The new row count is pushed; for "addbeginrow" this is not the new row's index, which is
      // 0.
      PushArg(GetRowCount());
      break;
    case DB_ADDBEGINROW:
      AddRowBegin();
      PushArg(GetRowCount());
      break;
    case DB_REMOVEAT: {
      int cell = PopArgInt();
      // The row pops after the cell, inside the call, so the script order is (row, cell).
      RemoveAt(PopArgInt(), cell);
      break;
    }
    case DB_REMOVEN: {
      int count = PopArgInt();
      int cell = PopArgInt();
      // The script order is (row, cell, count).
      RemoveN(PopArgInt(), cell, count);
      break;
    }
    case DB_REMOVEROW: RemoveRow(PopArgInt()); break;
    case DB_SWAP: {
      int j = PopArgInt();
      SwapRows(PopArgInt(), j);
      break;
    }
    case DB_GETROWSNO: PushArg(GetRowCount()); break;
    case DB_GETCOLSNO: PushArg(GetColsNo(PopArgInt())); break;
    case DB_ROWINRANGE: PushArg(RowInRange(PopArgInt()) ? 1 : 0); break;
    case DB_FINDBYROW: PushArg(FindByRow(PopArgString())); break;
    case DB_SETSIZE: {
      int cellCount = PopArgInt();
      SetSize(PopArgInt(), cellCount);
      break;
    }
    case DB_FREE: FreeRows(); break;
    // Only the first character of the given text is used; an empty text makes the separator '\0'.
    case DB_SETSEPARATOR: separator = PopArgString()[0]; break;
    case DB_READONLY:
      // shrink is called on every row; nothing in this class refuses later edits afterwards.
      for (TableRow& row : rows) row.shrink();
      break;
    case DB_PRINT: Print(); break;
    case DB_COPYVEC:
    case DB_GETVEC: {
      int row = PopArgInt();
      // The script order is (vector name, row). The range check comes before the null test, so a
      // bad row is fatal even for a deleted vector.
      asmClassVector* vector = GetVectorVar(PopArgString());
      if (!RowInRange(row))
        FatalMessage("db %s vec index out of range %d %d\n", index == DB_COPYVEC ? "copy" : "get", row,
                     GetRowCount());
      if (vector == nullptr) break;  // a deleted vector
      if (index == DB_COPYVEC)
        rows[row].copyTo(vector->Strings());
      else
        rows[row].assign(vector->Strings());
      break;
    }
    // The path is held in an xqString for the whole call, not read from the popped slot.
    case DB_SAVE: Save(xqString(PopArgString()).GetText()); break;
    case DB_LOAD: Load(xqString(PopArgString()).GetText()); break;
    case DB_SAVESCRIPT: SaveScript(xqString(PopArgString()).GetText()); break;
    case DB_LOADSCRIPT: LoadScript(xqString(PopArgString()).GetText()); break;
    case DB_LOADBEH: LoadBeh(xqString(PopArgString()).GetText()); break;
    default: FatalMessage("db unknown built in method %d\n", index);
  }
}
