// Tables of text cells and their three text forms, as the script class "db" keeps them and
// reads and writes them. Rows hold their own number of cells; rows and cells count from 0.
//
// The readers work on a whole file held in memory and need no script: they replace the
// rows they are given and never fail, except the structured form, which reports its first
// error, and except for a table larger than a table may be: more than kMaxTableRows rows or
// kMaxTableCells cells in all prints "\ntable too large: more than 16777216 rows" (or
// "cells") and ends the process with exit code 1. They look at a pending quit at every row
// and cell (EndIfQuitPending). Lines end at a line feed (kept out of the line) or at the end of the data; a line
// is one row however long it is, and a cell one cell. A NUL byte ends the text of its line
// (the rest of the line up to the line feed is skipped), except where it is the separator
// of the separated form.
//
// Forms:
//  - separated ("save"/"load"): a first line of an apostrophe, the separator and an
//    apostrophe; then one line per row, every cell followed by the separator, line ends
//    between rows only. Reading takes the second character of the first line as the
//    separator; in a row a carriage return drops itself and what follows up to the next
//    separator, and a last cell without characters is no cell.
//  - blank-separated ("savescript"/"loadscript"): no first line; cells followed by a
//    blank. Reading skips lines that are empty, blank or start with '#'; runs of blanks,
//    tabs and carriage returns separate cells, and a leading run gives an empty first cell.
//  - structured ("loadbeh", read only): words, double-quoted literals (kept with their
//    opening quote), parentheses as cells of their own, '#' comments, and brace groups that
//    gather items across lines into one row.
#pragma once

#include <cstddef>
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "foundation/TableRow.h"

// The rows of a table: in blocks, so that a growing table never moves or copies its rows.
using TableRows = std::deque<TableRow>;

// The most rows a table holds, and the most cells a table read from a file (or a row, or a
// table of a given size) holds.
constexpr int kMaxTableRows = 1 << 24;
constexpr int kMaxTableCells = 1 << 24;

namespace tabletext {

// Receives the text of a form chunk by chunk, in order (chunks of a few tens of kilobytes,
// so a large table is never copied whole).
using TextSink = std::function<void(const char* text, size_t size)>;

// The separated form of rows, given to sink.
void WriteSeparated(const TableRows& rows, char separator, const TextSink& sink);
// The blank-separated form of rows, given to sink.
void WriteBlankSeparated(const TableRows& rows, const TextSink& sink);
// Both into one text (for tests and small tables).
std::string SeparatedText(const TableRows& rows, char separator);
std::string BlankSeparatedText(const TableRows& rows);

// rows := the separated form in data; separator := the second character of its first line
// (NUL when that line is shorter; a blank for empty data).
void ReadSeparated(const char* data, size_t size, TableRows& rows, char& separator);
// rows := the blank-separated form in data.
void ReadBlankSeparated(const char* data, size_t size, TableRows& rows);

// The first error of the structured form: its message and the reader's state then.
struct StructuredError {
    const char* message = nullptr;
    int state = 0;
};
// rows := the structured form in data; false with error set at the first error (rows then
// hold what was read before it).
bool ReadStructured(const char* data, size_t size, TableRows& rows, StructuredError& error);

} // namespace tabletext
