/*
 * Turns table rows into text and back in three forms: lines of cells ending in a separator under a
 * header line that names it, blank-separated lines, and a structured form where braces group lines
 * into one row. Readers split the input into lines with ForEachLine and hand cells to a
 * RowBuilder, which clears the target rows first and ends the process past kMaxTableRows rows or
 * kMaxTableCells cells. Writers stream through a ChunkWriter that hands the sink pieces of about
 * 64 KiB. A pending quit is checked on every line and every cell.
 */
#include "foundation/TableText.h"

#include <cstdio>
#include <cstring>

#include "foundation/ProcessEnd.h"

namespace {

// The end of a line's text: its first NUL byte, or the end of the line.
const char* TextEnd(const char* begin, const char* end)
{
    const void* nul = std::memchr(begin, 0, static_cast<size_t>(end - begin));
    return nul != nullptr ? static_cast<const char*>(nul) : end;
}

// Calls line(begin, end) for every line of [p, stop), without its line feed. A line feed at
// the very end starts no further line. line returns false to stop.
template <class LineFn>
void ForEachLine(const char* p, const char* stop, LineFn line)
{
    while (p < stop) {
        EndIfQuitPending();
        const void* feed = std::memchr(p, '\n', static_cast<size_t>(stop - p));
        const char* end = feed != nullptr ? static_cast<const char*>(feed) : stop;
        if (!line(p, end))
            return;
        // For "a\n\nb" the lines are "a", "" and "b"; for "a\n" only "a".
        p = end < stop ? end + 1 : stop;
    }
}

// Builds the rows of a reader: cells go to the last row.
class RowBuilder {
public:
    // Frees the rows held before.
    explicit RowBuilder(TableRows& target) : rows(target) { rows.clear(); }
    RowBuilder(const RowBuilder&) = delete;
    RowBuilder& operator=(const RowBuilder&) = delete;

    void NewRow()
    {
        // Checked before the row is added; FatalEnd ends the process.
        if (rows.size() >= static_cast<size_t>(kMaxTableRows))
            TooLarge("rows", kMaxTableRows);
        rows.emplace_back();
    }
    // A cell of the last row (a first row is made when there is none).
    void Cell(const std::string& text)
    {
        EndIfQuitPending();
        // Counts cells across every row of one read, not per row.
        if (cells >= kMaxTableCells)
            TooLarge("cells", kMaxTableCells);
        cells++;
        if (rows.empty())
            NewRow();
        rows.back().add(text.c_str());
    }

private:
    [[noreturn]] static void TooLarge(const char* what, int most)
    {
        FatalEnd("\ntable too large: more than %d %s\n", most, what);
    }

    TableRows& rows;
    int cells = 0;
};

// Gathers the text in a buffer of bounded size and hands it to the sink whenever it fills.
class ChunkWriter {
public:
    explicit ChunkWriter(const tabletext::TextSink& target) : sink(target) { buffer.reserve(kChunk); }
    ~ChunkWriter() { Flush(); }
    ChunkWriter(const ChunkWriter&) = delete;
    ChunkWriter& operator=(const ChunkWriter&) = delete;

    void Put(char c)
    {
        buffer += c;
        // The buffer may pass kChunk by one long Put; it is flushed as soon as it does, and the
        // rest by the destructor.
        if (buffer.size() >= kChunk)
            Flush();
    }
    void Put(const char* text, size_t n)
    {
        buffer.append(text, n);
        if (buffer.size() >= kChunk)
            Flush();
    }
    void Flush()
    {
        if (!buffer.empty())
            sink(buffer.data(), buffer.size());
        buffer.clear();
    }

private:
    static constexpr size_t kChunk = 64 * 1024;
    const tabletext::TextSink& sink;
    std::string buffer;
};

void PutRows(const TableRows& rows, char separator, ChunkWriter& out)
{
    // Rows are joined by line feeds with none after the last, and every cell, the last too, is
    // followed by the separator: row a, b with ',' gives "a,b,". A cell without text writes just
    // the separator.
    for (size_t r = 0; r < rows.size(); r++) {
        if (r > 0)
            out.Put('\n');
        const TableRow& row = rows[r];
        for (int i = 0; i < row.size(); i++) {
            if (const char* cell = row.text(i))
                out.Put(cell, std::strlen(cell));
            out.Put(separator);
        }
    }
}

bool IsBlankOrTab(char c)
{
    return c == ' ' || c == '\t';
}

// Characters as the structured reader tells them apart.
enum CharKind { SEPARATOR, OPEN_BRACE, CLOSE_BRACE, PAREN, COMMENT, QUOTE, OTHER, LINE_END };

CharKind KindOf(char c)
{
    switch (c) {
    case '\t':
    // A carriage return counts as a separator, so CRLF lines read like LF lines.
    case '\r':
    case ' ':
    case ',':
    case ';':
        return SEPARATOR;
    case '{':
        return OPEN_BRACE;
    case '}':
        return CLOSE_BRACE;
    case '(':
    case ')':
        return PAREN;
    case '#':
        return COMMENT;
    case '"':
        return QUOTE;
    default:
        return OTHER;
    }
}

const char kOpenTwice[] = "\"{\" not closed before";
const char kCloseUnopenedBetweenItems[] = " \"}\" not opened before";
const char kCloseUnopened[] = "\"}\" not opened before";
const char kEndInLiteral[] = "unexpected end within literal";
const char kOpenAtEnd[] = "\"{\" not closed on the end";

// The structured reader's machine. State and brace flag carry over from line to line; the
// word is emptied at the start of every line.
class StructuredReader {
public:
    explicit StructuredReader(TableRows& rows) : builder(rows) {}

    // Runs the machine over one line's text; false at an error.
    bool Line(const char* p, const char* end)
    {
        // Each step either consumes the character or, on STAYS, hands the same character to the
        // new state. At the line's end every state returns REST_IGNORED or sets an error, so the
        // loop always ends.
        word.clear();
        for (;;) {
            CharKind kind = p < end ? KindOf(*p) : LINE_END;
            Step step = Next(kind, p < end ? *p : 0);
            if (error != nullptr)
                return false;
            if (step == REST_IGNORED)
                return true;
            if (step == CONSUMED)
                p++;
        }
    }
    // After the last line; false at an error.
    bool Finish()
    {
        if (brace)
            error = kOpenAtEnd;
        return error == nullptr;
    }

    const char* error = nullptr;
    int state = 0;

private:
    enum Step { CONSUMED, STAYS, REST_IGNORED };

    // States: 0 between items, 1 inside a word, 2 after an item, 3 inside a quoted literal.
    Step Next(CharKind kind, char c)
    {
        switch (state) {
        case 0:
            return BetweenItems(kind);
        case 1:
            return InWord(kind, c);
        case 2:
            return AfterItem(kind, c);
        default:
            return InLiteral(kind, c);
        }
    }

    Step BetweenItems(CharKind kind)
    {
        switch (kind) {
        case SEPARATOR:
            return CONSUMED;
        case OPEN_BRACE:
            if (!Open())
                return CONSUMED;
            // A "{" starts a row that gathers every cell up to the matching "}", over as many
            // lines as it takes.
            builder.NewRow();
            return CONSUMED;
        case CLOSE_BRACE:
            // Anything after "}" on the same line is skipped: "{a b} c" gives the row a, b and
            // drops c.
            Close(kCloseUnopenedBetweenItems);
            return REST_IGNORED;
        case PAREN:
        case OTHER:
            // Outside braces the first item of a line starts a row, and the later items of that
            // line join it, since state 2 goes back to state 1 without a new row.
            RowOutsideBraces();
            state = 1;
            return STAYS;
        case QUOTE:
            RowOutsideBraces();
            StartLiteral();
            return CONSUMED;
        default:  // line end, comment
            return REST_IGNORED;
        }
    }

    Step InWord(CharKind kind, char c)
    {
        switch (kind) {
        case SEPARATOR:
            EndWord(2);
            return CONSUMED;
        case OPEN_BRACE:
            // The word and the group's cells share the current row; a "{" while a group is open
            // sets an error, which Line then returns.
            if (Open())
                EndWord(2);
            return CONSUMED;
        case CLOSE_BRACE:
            if (Close(kCloseUnopened))
                builder.Cell(word);
            return REST_IGNORED;
        case PAREN:
            // The parenthesis is read again in state 2 and becomes a cell of its own: "f(x)" gives
            // f, (, x, ). A parenthesis in state 0 first ends an empty word, so "(a)" gives "", (,
            // a, ).
            EndWord(2);
            return STAYS;
        case QUOTE:
            builder.Cell(word);
            StartLiteral();
            return CONSUMED;
        case OTHER:
            word += c;
            return CONSUMED;
        default:  // line end, comment
            EndWord(0);
            return REST_IGNORED;
        }
    }

    Step AfterItem(CharKind kind, char c)
    {
        switch (kind) {
        case SEPARATOR:
            return CONSUMED;
        case PAREN:
            builder.Cell(std::string(1, c));
            return CONSUMED;
        case OPEN_BRACE:
            Open();
            return CONSUMED;
        case CLOSE_BRACE:
            Close(kCloseUnopened);
            return REST_IGNORED;
        case QUOTE:
            StartLiteral();
            return CONSUMED;
        case OTHER:
            word.clear();
            state = 1;
            return STAYS;
        default:  // line end, comment
            state = 0;
            return REST_IGNORED;
        }
    }

    Step InLiteral(CharKind kind, char c)
    {
        switch (kind) {
        // A literal never spans lines: its line's end is an error.
        case LINE_END:
            error = kEndInLiteral;
            return REST_IGNORED;
        case QUOTE:
            // The cell keeps the opening quote but not the closing one: "\"a b\"" gives the cell
            // "a b with one leading quote.
            EndWord(2);  // the opening quote stays as the mark of a literal
            return CONSUMED;
        default:
            word += c;
            return CONSUMED;
        }
    }

    // "{": an error while a group is open.
    bool Open()
    {
        if (brace) {
            error = kOpenTwice;
            return false;
        }
        brace = true;
        return true;
    }
    // "}": an error (message) while no group is open.
    bool Close(const char* message)
    {
        if (!brace) {
            error = message;
            return false;
        }
        brace = false;
        return true;
    }
    void RowOutsideBraces()
    {
        if (!brace)
            builder.NewRow();
    }
    void StartLiteral()
    {
        word.assign(1, '"');
        state = 3;
    }
    void EndWord(int nextState)
    {
        builder.Cell(word);
        word.clear();
        state = nextState;
    }

    RowBuilder builder;
    bool brace = false;
    std::string word;
};

} // namespace

namespace tabletext {

void WriteSeparated(const TableRows& rows, char separator, const TextSink& sink)
{
    ChunkWriter out(sink);
    // Quote, separator, quote: ReadSeparated takes the separator back from the header's second
    // character. An empty table is the header alone, without a line feed.
    const char header[3] = {'\'', separator, '\''};
    out.Put(header, sizeof header);
    if (!rows.empty())
        out.Put('\n');
    PutRows(rows, separator, out);
}

void WriteBlankSeparated(const TableRows& rows, const TextSink& sink)
{
    ChunkWriter out(sink);
    PutRows(rows, ' ', out);
}

std::string SeparatedText(const TableRows& rows, char separator)
{
    std::string text;
    WriteSeparated(rows, separator, [&](const char* chunk, size_t n) { text.append(chunk, n); });
    return text;
}

std::string BlankSeparatedText(const TableRows& rows)
{
    std::string text;
    WriteBlankSeparated(rows, [&](const char* chunk, size_t n) { text.append(chunk, n); });
    return text;
}

void ReadSeparated(const char* data, size_t size, TableRows& rows, char& separator)
{
    RowBuilder builder(rows);
    // Empty input gives no rows and the blank as separator.
    if (data == nullptr || size == 0) {
        separator = ' ';
        return;
    }
    const char* stop = data + size;
    const char* feed = static_cast<const char*>(std::memchr(data, '\n', size));
    size_t headerLength = feed != nullptr ? static_cast<size_t>(feed - data) + 1 : size;
    // A header shorter than two characters, a lone line feed for example, gives separator 0;
    // without any line feed there are no rows.
    separator = headerLength >= 2 ? data[1] : 0;
    if (feed == nullptr)
        return;
    const char sep = separator;
    std::string cell;
    // Every line after the header is a row, an empty line an empty row. Cells end at the
    // separator; a final cell is kept only when not empty, so "a,b," gives a, b and "a,,b" gives
    // a, "", b.
    ForEachLine(feed + 1, stop, [&](const char* p, const char* end) {
        builder.NewRow();
        cell.clear();
        bool dropping = false;  // after a carriage return, up to the next separator
        for (; p < end; p++) {
            char c = *p;
            if (c == sep) {
                builder.Cell(cell);
                cell.clear();
                dropping = false;
            } else if (c == '\r') {
                // A carriage return drops the rest of the cell up to the next separator; a NUL
                // ends the line's cells.
                dropping = true;
            } else if (c == 0) {
                break;
            } else if (!dropping) {
                cell += c;
            }
        }
        if (!cell.empty())
            builder.Cell(cell);
        return true;
    });
}

void ReadBlankSeparated(const char* data, size_t size, TableRows& rows)
{
    RowBuilder builder(rows);
    if (data == nullptr)
        return;
    std::string cell;
    ForEachLine(data, data + size, [&](const char* p, const char* end) {
        end = TextEnd(p, end);
        // A line whose first byte is '#' and a line of only blanks and tabs make no row; a '#'
        // after a blank is an ordinary character.
        if (p < end && *p == '#')
            return true;
        const char* q = p;
        while (q < end && IsBlankOrTab(*q))
            q++;
        if (q == end)
            return true;
        builder.NewRow();
        cell.clear();
        bool inRun = false;  // after blanks, tabs or carriage returns
        for (; p < end; p++) {
            char c = *p;
            // A run of blanks, tabs and carriage returns ends a cell. The run is only noted here,
            // and the cell is emitted by the next character, so trailing blanks add nothing, but
            // leading blanks give an empty first cell: "  a b" gives "", a, b.
            if (IsBlankOrTab(c) || c == '\r') {
                inRun = true;
                continue;
            }
            if (inRun) {
                builder.Cell(cell);
                cell.clear();
                inRun = false;
            }
            cell += c;
        }
        if (!cell.empty())
            builder.Cell(cell);
        return true;
    });
}

bool ReadStructured(const char* data, size_t size, TableRows& rows, StructuredError& error)
{
    StructuredReader reader(rows);
    bool ok = true;
    if (data != nullptr)
        ForEachLine(data, data + size, [&](const char* p, const char* end) {
            ok = reader.Line(p, TextEnd(p, end));
            return ok;
        });
    if (ok)
        ok = reader.Finish();
    // The message is null on success; state is the machine's state when reading stopped.
    error.message = reader.error;
    error.state = reader.state;
    return ok;
}

} // namespace tabletext
