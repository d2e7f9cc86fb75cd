// The script class "db": a table of rows of text cells that scripts fill, query and edit
// cell by cell, exchange with the string list of a "vector", and read and write in three
// text forms (foundation/TableText.h): "save"/"load", "savescript"/"loadscript" and the
// structured "loadbeh". Rows need not be equally long. Not drawn, not on the scene.
//
// Errors (all end the process with exit code 1, messages on standard output): a row out of
// range in "add", "addbegin", "getcolsno", "get", "copyvec" and "getvec", a cell out of range
// in "get" and "set", a file that cannot be opened, an error of the structured form.
// "set", "removeat", "removen", "removerow" and "swap" ignore rows and cells out of range.
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <string>

#include "foundation/TableText.h"
#include "script/asmClassObj.h"

class asmClass;

class asmClassDB : public asmClassObj {
 public:
  enum {
    DB_ADD = 0,
    DB_GET = 1,
    DB_SET = 2,
    DB_GETROWSNO = 3,
    DB_GETCOLSNO = 4,
    DB_FREE = 5,
    DB_LOAD = 6,
    DB_SAVE = 7,
    DB_PRINT = 8,
    DB_SETSEPARATOR = 9,
    DB_SETSIZE = 10,
    DB_ADDROW = 11,
    DB_FINDBYROW = 12,
    DB_COPYVEC = 13,
    DB_LOADSCRIPT = 14,
    DB_SWAP = 15,
    DB_REMOVEAT = 16,
    DB_REMOVEN = 17,
    DB_ROWINRANGE = 18,
    DB_LOADBEH = 19,
    DB_READONLY = 20,
    DB_ADDBEGIN = 21,
    DB_ADDBEGINROW = 22,
    DB_SAVESCRIPT = 23,
    DB_REMOVEROW = 24,
    DB_GETVEC = 25,
    DB_METHOD_COUNT = 26
  };

  // No rows, separator a blank; class set, named.
  asmClassDB(asmClass* descriptor, const char* name);

  void CallBuiltIn(int index) override;
  // Deleted and waiting to be freed: the rows go, as if cleared.
  void ReleaseContents() override { TableRows().swap(rows); }

  // Table operations.
  // The cell's text (null: a cell without text); a row or cell out of range is fatal, with
  // the table printed.
  const char* Get(int row, int cell);
  // Nothing for a row out of range; a cell out of range is the vector's position error.
  void Set(int row, int cell, const char* text);
  // Appends the cell to the row, or inserts it at cell 0; a negative row appends a new
  // row first and uses it; a row at or beyond the row count is fatal, and so is a row that
  // already holds kMaxTableCells cells.
  void Add(int row, const char* text);
  void AddBegin(int row, const char* text);
  // A table of kMaxTableRows rows already is fatal.
  void AddRow();
  void AddRowBegin();
  // Nothing when the row or the cell is out of range (or count below 1).
  void RemoveAt(int row, int cell);
  void RemoveN(int row, int cell, int count);
  void RemoveRow(int row);
  void SwapRows(int i, int j);
  // The row's cell count; fatal for a row out of range.
  int GetColsNo(int row);
  // The first row with a cell 0 equal to text; -1 when none.
  int FindByRow(const char* text) const;
  // Deletes every row; the separator stays.
  void FreeRows();
  // FreeRows, separator a blank, then rows rows of cells cells "0" (a negative row count
  // gives no row, a negative cell count empty rows). More than kMaxTableRows rows or
  // kMaxTableCells cells in all is fatal, before anything changes.
  void SetSize(int rowCount, int cellCount);
  void Print() const;
  // Ends the process after the place, head and the whole table ("get" out of range).
  [[noreturn]] void EndWithTable(const std::string& head) const;
  bool RowInRange(int row) const { return row >= 0 && row < GetRowCount(); }
  int GetRowCount() const { return static_cast<int>(rows.size()); }
  char GetSeparator() const { return separator; }
  const TableRows& Rows() const { return rows; }

  // The files of the three forms; a file that cannot be opened is fatal.
  void Save(const char* path) const;
  void Load(const char* path);
  void SaveScript(const char* path) const;
  void LoadScript(const char* path);
  void LoadBeh(const char* path);

  // The "db" descriptor, built and deleted at every script start and end.
  static asmClass* ClassDescriptor;
  static void CreateClassDescriptor();
  static void DeleteClassDescriptor();
  // Factory of the interpreter's type table.
  static asmClassObj* Create(asmClass* descriptor, const char* name);

 private:
  void AddCell(int row, const char* text, bool atBegin);
  void CheckRoomForRow() const;
  // The file's bytes and their count; fatal when it cannot be read.
  static std::unique_ptr<char[]> ReadTableFile(const char* path, size_t& size);
  // Replaces the file at path whole with what write gives its sink (FileReplacement); when it
  // cannot be written the old file stays and the program ends with "failed to open".
  static void WriteTableFile(const char* path, const std::function<void(const tabletext::TextSink&)>& write);

  char separator = ' ';
  TableRows rows;
};
