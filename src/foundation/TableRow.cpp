/*
 * Keeps a row's cells as ShortText objects built in place in one raw block, the first count of
 * room made. A block of exactly kFirstRoom cells comes from a shared pool and any other size from
 * operator new, so TakeCells and GiveCells must always be passed the room the block was taken
 * with. Relocate is the single path by which cells change block: add, reserve and shrink go
 * through it, and add doubles the room when full.
 */
#include "foundation/TableRow.h"

#include <cstdio>
#include <cstring>
#include <new>
#include <utility>

#include "foundation/BlockPool.h"

namespace {

// Most rows are short: their first block of cells comes from a pool of equal blocks.
const int kFirstRoom = 4;

BlockPool& FirstBlocks()
{
    // Made with new and never deleted, so the pool stays usable while other static objects holding
    // rows are destroyed.
    static BlockPool* pool = new BlockPool(sizeof(ShortText) * kFirstRoom);
    return *pool;
}

ShortText* TakeCells(int room)
{
    if (room == kFirstRoom)
        return static_cast<ShortText*>(FirstBlocks().Take(sizeof(ShortText) * kFirstRoom));
    return static_cast<ShortText*>(::operator new(sizeof(ShortText) * static_cast<size_t>(room)));
}

void GiveCells(ShortText* cells, int room)
{
    if (cells == nullptr)
        return;
    if (room == kFirstRoom)
        FirstBlocks().Give(cells, sizeof(ShortText) * kFirstRoom);
    else
        ::operator delete(cells);
}

} // namespace

TableRow::TableRow(TableRow&& other) noexcept : cells(other.cells), count(other.count), room(other.room)
{
    other.cells = nullptr;
    other.count = 0;
    other.room = 0;
}

TableRow& TableRow::operator=(TableRow&& other) noexcept
{
    if (&other != this) {
        // Destroys this row's cells and gives back its block, then moves other's block in place;
        // both steps are noexcept, so no half-made row is left.
        this->~TableRow();
        new (this) TableRow(std::move(other));
    }
    return *this;
}

TableRow::~TableRow()
{
    for (int i = 0; i < count; i++)
        cells[i].~ShortText();
    GiveCells(cells, room);
}

bool TableRow::equals(int i, const char* other) const
{
    // Two missing texts are equal; a missing text never equals any text, not even "".
    const char* own = cells[i].Get();
    if (own == nullptr || other == nullptr)
        return own == nullptr && other == nullptr;
    return std::strcmp(own, other) == 0;
}

// newRoom must be at least count: each cell is moved into the new block and its old copy destroyed
// before the old block goes back.
void TableRow::Relocate(int newRoom)
{
    ShortText* moved = TakeCells(newRoom);
    for (int i = 0; i < count; i++) {
        new (moved + i) ShortText(std::move(cells[i]));
        cells[i].~ShortText();
    }
    GiveCells(cells, room);
    cells = moved;
    room = newRoom;
}

void TableRow::reserve(int n)
{
    if (n > room)
        Relocate(n);
}

void TableRow::shrink()
{
    if (count == 0) {
        GiveCells(cells, room);
        cells = nullptr;
        room = 0;
    } else if (room > count) {
        // When count is exactly kFirstRoom, the new block comes from the pool.
        Relocate(count);
    }
}

void TableRow::add(const char* text)
{
    if (count == room) {
        // Stops growth before doubling the block's byte size could pass the int range, using the
        // same report set uses.
        if (count >= 0x7fffffff / 2 / static_cast<int>(sizeof(ShortText)))
            vectorvalue::WrongPosition(count);
        // A text that lies in a cell of this row is copied before the cells move.
        ShortText kept(text);
        // Room grows 0 to 4, then 4 to 8 to 16, and so on.
        Relocate(count < kFirstRoom ? kFirstRoom : 2 * count);
        new (cells + count) ShortText(std::move(kept));
    } else {
        new (cells + count) ShortText(text);
    }
    count++;
}

void TableRow::addBegin(const char* text)
{
    // Copied first: text may point into a cell that the add and the shifts below move.
    ShortText kept(text);
    // Appends a cell without text at the end, then each cell moves one place right, freeing cell
    // 0.
    add(nullptr);
    for (int i = count - 1; i > 0; i--)
        cells[i] = std::move(cells[i - 1]);
    cells[0] = std::move(kept);
}

void TableRow::set(int i, const char* text)
{
    if (i < 0 || i >= count)
        vectorvalue::WrongPosition(i);
    cells[i].Set(text);
}

void TableRow::removeRange(int i, int n)
{
    if (i < 0 || i >= count || n <= 0)
        return;
    if (n > count - i)
        n = count - i;
    // For count 5, i 1 and n 2: cells 1 and 2 take cells 3 and 4, then the last two are destroyed,
    // leaving 3.
    for (int k = i; k + n < count; k++)
        cells[k] = std::move(cells[k + n]);
    for (int k = count - n; k < count; k++)
        cells[k].~ShortText();
    count -= n;
}

void TableRow::copyTo(xqVector<xqString>& list) const
{
    list.free();
    list.reserve(count);
    for (int i = 0; i < count; i++)
        list.add(xqString(cells[i].Get()));
}

void TableRow::assign(const xqVector<xqString>& list)
{
    // The list is read whole before the row changes (it cannot be this row).
    while (count > 0)
        cells[--count].~ShortText();
    // Cells are destroyed but the block is kept, so after this reserve the adds never relocate.
    reserve(list.size());
    for (int i = 0; i < list.size(); i++)
        add(list.get(i).GetText());
}

void TableRow::print() const
{
    std::fputs("xqvector : ", stdout);
    for (int i = 0; i < count; i++) {
        if (const char* cell = cells[i].Get())
            std::fputs(cell, stdout);
        std::fputs(", ", stdout);
    }
    std::fputs("\n", stdout);
}
