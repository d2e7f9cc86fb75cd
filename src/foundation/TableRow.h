// TableRow: one row of a table of text cells (the script class "db" and its text forms).
//
// The cells lie side by side in one block that grows geometrically; a cell keeps a text of
// up to 22 characters in place (ShortText), so a row of short cells is a single heap block.
// A cell may be without text (a string list's element without text copied in), which is
// not the empty text; every reader treats it as the empty text.
//
// Positions count from 0. set checks its position as xqVector does ("\nxqvector::get wrong
// pos " and the position, exit code 1); the other operations are called with positions
// their callers checked.
#pragma once

#include "foundation/ShortText.h"
#include "foundation/xqString.h"
#include "foundation/xqVector.h"

class TableRow {
public:
    TableRow() = default;
    TableRow(const TableRow&) = delete;
    TableRow& operator=(const TableRow&) = delete;
    TableRow(TableRow&& other) noexcept;
    TableRow& operator=(TableRow&& other) noexcept;
    ~TableRow();

    int size() const { return count; }
    // The text of cell i (null: without text).
    const char* text(int i) const { return cells[i].Get(); }
    // Whether cell i holds exactly text (a cell without text equals no text).
    bool equals(int i, const char* text) const;

    void add(const char* text);
    void addBegin(const char* text);
    // Replaces cell i; a position outside the row ends the process.
    void set(int i, const char* text);
    // Removes cell i, or up to n cells from i on.
    void removeAt(int i) { removeRange(i, 1); }
    void removeRange(int i, int n);
    // Room for n cells in all.
    void reserve(int n);
    // Gives back the room beyond the cells.
    void shrink();

    // The row as a string list and back (elements without text stay without text).
    void copyTo(xqVector<xqString>& list) const;
    void assign(const xqVector<xqString>& list);

    // Standard output: "xqvector : ", each cell followed by ", ", a line end.
    void print() const;

private:
    void Relocate(int newRoom);

    ShortText* cells = nullptr;  // room cells' worth, the first count of them made
    int count = 0;
    int room = 0;
};
