#include "foundation/xqBase.h"

#include <cstdio>
#include <cstring>
#include <new>
#include <string>

#include "foundation/BlockPool.h"
#include "foundation/FileReplacement.h"
#include "foundation/ProcessEnd.h"
#include "foundation/TextBlocks.h"
#include "foundation/TextHelpers.h"

int xqBase::depthCounter = 0;

struct xqBase::Document {
    xqBase* current = nullptr;  // the cursor
    std::FILE* file = nullptr;  // while saving
    int writeMode = 0;          // 1 while saving (cursor steps then write tags)
    int depthStep = 0;          // depth moved by the last cursor step
    LoadEnd loadEnd = kNotLoaded;  // how the last Load ended
    // The nodes below the root. Most documents are small, so the pool starts small.
    BlockPool nodes{sizeof(xqBase), BlockPool::kPoolUnlessSanitized, 16};
    // Every name and text of the document, and the bytes of the files it loaded.
    TextBlocks texts;
};

namespace {

// The empty text of a node whose name and text were never stored; nothing writes to it.
char* EmptyText()
{
    static char empty[1] = {0};
    return empty;
}

// Texts compared as xqString::Equals compares them: a text without text equals only another.
bool EqualTexts(const char* a, const char* b)
{
    if (a == nullptr || b == nullptr)
        return a == b;
    return std::strcmp(a, b) == 0;
}

// xqString::Trim on a text of the document's memory, in place: blanks off both ends, a text
// of blanks only becoming the empty text.
void TrimInPlace(char*& text)
{
    if (text == nullptr)
        return;
    char* first = text;
    while (IsBlankChar(*first))
        first++;
    if (*first != 0) {
        char* last = first + std::strlen(first) - 1;
        while (last > first && IsBlankChar(*last))
            last--;
        if (last[1] != 0)
            last[1] = 0;
    }
    text = first;
}

} // namespace

xqBase::xqBase(const char* name, const char* text)
    : firstChild(nullptr), nextSibling(nullptr), document(new Document), childCursor(nullptr), parent(nullptr),
      text(nullptr), name(nullptr)
{
    document->current = this;
    this->name = document->texts.Copy(name);
    this->text = document->texts.Copy(text);
}

xqBase::xqBase(xqBase* parent, char* name, char* text)
    : firstChild(nullptr), nextSibling(nullptr), prevSibling(nullptr), childCursor(nullptr), parent(parent),
      text(text), name(name)
{
}

xqBase::~xqBase()
{
    DeleteSubtree();
    if (parent == nullptr)
        delete document;
}

xqBase* xqBase::GetRoot()
{
    xqBase* node = this;
    while (node->parent != nullptr)
        node = node->parent;
    return node;
}

xqBase::Document& xqBase::Doc()
{
    return *GetRoot()->document;
}

xqBase::LoadEnd xqBase::GetLoadEnd()
{
    return Doc().loadEnd;
}

bool xqBase::LoadedWhole()
{
    return Doc().loadEnd == kWhole;
}

const char* xqBase::NotReadWhole()
{
    switch (Doc().loadEnd) {
    case kCutShort:
        return "the file ends early";
    case kTextOutside:
        return "text outside its nodes";
    default:
        return nullptr;
    }
}

int xqBase::LoadTelling(const char* path, const char* kind)
{
    if (!Load(path))
        return 0;
    if (const char* unread = NotReadWhole())
        std::printf("\n%s %s is incomplete: %s\n", kind, path, unread);
    return 1;
}

xqBase*& xqBase::Current()
{
    return Doc().current;
}

// ---------------------------------------------------------------------------------------
// Structure

xqBase* xqBase::NewChild(xqBase* parent, char* name, char* text)
{
    void* block = Doc().nodes.Take(sizeof(xqBase));
    xqBase* child = new (block) xqBase(parent, name, text);
    xqBase* first = parent->firstChild;
    if (first == nullptr) {
        parent->firstChild = child;
        child->prevSibling = child;
    } else {
        xqBase* last = first->prevSibling;
        last->nextSibling = child;
        child->prevSibling = last;
        first->prevSibling = child;
    }
    return child;
}

xqBase* xqBase::AddChild(const char* name, const char* text)
{
    TextBlocks& texts = Doc().texts;
    return NewChild(Current(), texts.Copy(name), texts.Copy(text));
}

xqBase* xqBase::AddChild(const xqString& name, const char* text)
{
    return AddChild(name.GetText(), text);
}

xqBase* xqBase::AddChild(const char* name, const xqString& text)
{
    return AddChild(name, text.GetText());
}

xqBase* xqBase::AddChild(const xqString& name, const xqString& text)
{
    return AddChild(name.GetText(), text.GetText());
}

bool xqBase::IsInSubtreeOf(const xqBase* ancestor) const
{
    for (const xqBase* node = parent; node != nullptr; node = node->parent)
        if (node == ancestor)
            return true;
    return false;
}

// Deletes the descendants without recursion, in pre-order: the children of the node being
// deleted are put in front of the nodes still to delete, so no destructor reaches further
// down. Their names and texts stay in the document's memory until the document goes.
void xqBase::DeleteSubtree()
{
    xqBase* pending = firstChild;
    firstChild = nullptr;
    childCursor = nullptr;
    if (pending == nullptr)
        return;
    BlockPool& nodes = Doc().nodes;
    while (pending != nullptr) {
        xqBase* node = pending;
        pending = node->nextSibling;
        if (node->firstChild != nullptr) {
            node->LastChild()->nextSibling = pending;
            pending = node->firstChild;
            node->firstChild = nullptr;
        }
        node->~xqBase();
        nodes.Give(node, sizeof(xqBase));
    }
}

void xqBase::DeleteChildren()
{
    if (Current()->IsInSubtreeOf(this))
        Current() = this;
    DeleteSubtree();
}

void xqBase::DeleteCurrent()
{
    xqBase* node = Current();
    if (node == GetRoot())
        return;
    xqBase* up = node->parent;
    if (up->childCursor == node)
        up->childCursor = node->nextSibling;
    xqBase* first = up->firstChild;
    if (node == first) {
        up->firstChild = node->nextSibling;
        if (node->nextSibling != nullptr)
            node->nextSibling->prevSibling = node->prevSibling;
    } else {
        node->prevSibling->nextSibling = node->nextSibling;
        if (node->nextSibling != nullptr)
            node->nextSibling->prevSibling = node->prevSibling;
        else
            first->prevSibling = node->prevSibling;
    }
    Current() = GetRoot();
    node->~xqBase();
    Doc().nodes.Give(node, sizeof(xqBase));
}

void xqBase::FindAndDelete(const char* name)
{
    if (Find(name))
        DeleteCurrent();
}

// ---------------------------------------------------------------------------------------
// Reading

int xqBase::Load(const char* path)
{
    if (path == nullptr || !FileExists(path))
        return 0;
    DeleteChildren();
    Document& d = Doc();
    if (this == GetRoot()) {
        // Nothing of the old document is left but the root's own name and text: its texts
        // start afresh.
        const bool named = name != nullptr, texted = text != nullptr;
        const std::string keptName = named ? name : "", keptText = texted ? text : "";
        d.texts.Clear();
        name = named ? d.texts.Copy(keptName.c_str(), keptName.size()) : nullptr;
        text = texted ? d.texts.Copy(keptText.c_str(), keptText.size()) : nullptr;
    }
    int length = 0;
    char* data = ReadWholeFile(path, &length);
    d.current = GetRoot();
    d.loadEnd = kNoNode;
    if (data != nullptr) {
        StripComments(data, length);
        d.texts.Adopt(data);
        Parse(data, length);
    }
    GetRoot()->ResetCursor();
    return 1;
}

// The tag-tree state machine. A node's name and text are stored when its text ends at
// the next "<"; the text before its first child is all that belongs to it, and text after
// a closing tag is dropped. The first tag names the root; when a second node follows at the
// top, the root becomes the nameless holder of every top node.
//
// Names and texts are written back into the data itself, each with a terminator, and the
// nodes point at them there: every character read writes at most one, so the writing
// never overtakes the reading.
void xqBase::Parse(char* data, int length)
{
    // Top: between the nodes at the top, after the first; TopClosing: in the closing tag
    // that leads there; TopOpen: after a "<" there.
    enum State { Start, TagName, Text, Escape, AfterOpen, Closing, Top, TopClosing, TopOpen };
    State state = Start;
    xqBase* const root = GetRoot();
    xqBase*& current = Current();
    bool rootHoldsTopNodes = false;
    bool textOutside = false;  // more than blanks between or after the top nodes
    // The data ends at its first byte 0 (comment removal leaves none before the end).
    const char* const end = data + strnlen(data, static_cast<size_t>(length));
    const char* in = data;
    char* out = data;
    char* tagName = data;
    int nodesRead = 0;
    char* textArea = data;
    while (in < end) {
        switch (state) {
        case Start:
        case Closing: {
            // Up to the next "<": nothing before it is kept.
            const void* open = std::memchr(in, '<', static_cast<size_t>(end - in));
            if (open == nullptr) {
                in = end;
                break;
            }
            in = static_cast<const char*>(open) + 1;
            if (state == Start) {
                tagName = out;
                state = TagName;
            } else {
                state = AfterOpen;
            }
            break;
        }
        case TagName:
            while (in < end && *in != '>')
                *out++ = *in++;
            if (in == end)
                break;
            in++;
            *out++ = 0;
            textArea = out;
            state = Text;
            break;
        case Text:
            while (in < end && *in != '<' && *in != '\\')
                *out++ = *in++;
            if (in == end)
                break;
            if (*in++ == '\\') {
                state = Escape;
            } else {
                *out++ = 0;
                current->name = tagName;
                current->text = textArea;
                state = AfterOpen;
            }
            break;
        case Escape:
            *out++ = *in++;
            state = Text;
            break;
        case AfterOpen: {
            const char c = *in++;
            if (c == '/') {
                // The root's own closing tag, or a top node's: the top again.
                if (current == root) {
                    state = TopClosing;
                    break;
                }
                current = current->parent;
                state = rootHoldsTopNodes && current == root ? TopClosing : Closing;
                break;
            }
            EndIfQuitPending();
            if (++nodesRead > kMaxDocumentNodes) {
                FatalEnd("\ndocument too large: more than %d nodes\n", kMaxDocumentNodes);
            }
            current = NewChild(current, EmptyText(), EmptyText());
            tagName = out;
            *out++ = c == '>' ? 0 : c;
            // "<>": a nameless node; its tag ends at once.
            if (c == '>') {
                textArea = out;
                state = Text;
            } else {
                state = TagName;
            }
            break;
        }
        case TopClosing:
            // The closing tag's name, up to its ">".
            while (in < end && *in != '>' && *in != '<')
                in++;
            if (in < end && *in == '>')
                in++;
            state = Top;
            break;
        case Top:
            for (; in < end && *in != '<'; in++)
                if (!IsBlankChar(*in) && *in != '\r')
                    textOutside = true;
            if (in < end) {
                in++;
                state = TopOpen;
            }
            break;
        case TopOpen:
            if (*in == '/') {
                // A closing tag that closes nothing: it is no node.
                textOutside = true;
                in++;
                state = TopClosing;
                break;
            }
            if (!rootHoldsTopNodes) {
                MakeRootHoldTopNodes();
                rootHoldsTopNodes = true;
            }
            current = root;
            state = AfterOpen;
            break;
        }
    }
    Document& d = Doc();
    if (state == Start)
        d.loadEnd = kNoNode;
    else if (state != Top && state != TopClosing)
        d.loadEnd = kCutShort;
    else
        d.loadEnd = textOutside ? kTextOutside : kWhole;
}

// The first top node was read into the root itself: its name, its text and its children move
// into a new node, the root's first child, and the root keeps neither name nor text.
void xqBase::MakeRootHoldTopNodes()
{
    xqBase* const root = GetRoot();
    xqBase* const children = root->firstChild;
    root->firstChild = nullptr;
    root->childCursor = nullptr;
    xqBase* const first = NewChild(root, root->name, root->text);
    first->firstChild = children;
    for (xqBase* child = children; child != nullptr; child = child->nextSibling)
        child->parent = first;
    root->name = nullptr;
    root->text = nullptr;
}

// ---------------------------------------------------------------------------------------
// Writing

bool xqBase::Save(const char* path)
{
    if (path == nullptr)
        return false;
    std::string why;
    return ReplaceFile(path, [this](std::FILE* out) { return Write(out); }, why) != 0;
}

bool xqBase::Write(std::FILE* out)
{
    xqBase* const root = GetRoot();
    Document& d = Doc();
    d.file = out;
    depthCounter = 0;
    d.current = root;
    d.writeMode = 1;
    do {
        Next();
    } while (d.current != root);
    d.writeMode = 0;
    d.file = nullptr;
    return std::ferror(out) == 0;
}

// Drops trailing line feeds and tabs, in place; a text made only of them becomes without
// text.
void xqBase::TrimTextEnd()
{
    if (text == nullptr || text[0] == 0)
        return;
    const size_t length = std::strlen(text);
    size_t end = length;
    while (end > 0 && (text[end - 1] == '\n' || text[end - 1] == '\t'))
        end--;
    if (end == length)
        return;
    if (end == 0)
        text = nullptr;
    else
        text[end] = 0;
}

void xqBase::WriteOpeningTag()
{
    std::FILE* out = Doc().file;
    TrimTextEnd();
    for (int i = 0; i < depthCounter; i++)
        std::fputc('\t', out);
    std::fputc('<', out);
    if (name != nullptr)
        std::fputs(name, out);
    std::fputc('>', out);
    // A "<" or "\" in a text is written with a backslash before it, which the reader takes
    // away again: without it "1<2" would open a node and "c:\d" would lose its backslash.
    const char* t = text;
    if (t != nullptr) {
        if (t[0] != ' ' && t[0] != '\t' && t[0] != '\n')
            std::fputc(' ', out);
        for (; *t != '\0'; t++) {
            if (*t == '<' || *t == '\\')
                std::fputc('\\', out);
            std::fputc(*t, out);
        }
    }
    std::fputc('\n', out);
}

void xqBase::WriteClosingTag()
{
    std::FILE* out = Doc().file;
    for (int i = 0; i < depthCounter; i++)
        std::fputc('\t', out);
    std::fputs("</", out);
    if (name != nullptr)
        std::fputs(name, out);
    std::fputs(">\n", out);
}

// ---------------------------------------------------------------------------------------
// Cursor

void xqBase::Next()
{
    Document& d = Doc();
    d.depthStep = 0;
    xqBase* node = d.current;
    if (d.writeMode)
        node->WriteOpeningTag();
    if (node->firstChild == nullptr) {
        Up();
        return;
    }
    node->childCursor = node->firstChild;
    d.current = node->firstChild;
    depthCounter++;
    d.depthStep++;
}

// Climbs in a loop rather than by recursion, so the depth of a document is not bounded by
// the stack. Each parent that has been passed gets its child cursor reset.
void xqBase::Up()
{
    xqBase* r = GetRoot();
    Document& d = *r->document;
    xqBase* node = d.current;
    for (;;) {
        if (node == r) {
            if (d.writeMode)
                r->WriteClosingTag();
            return;
        }
        if (d.writeMode)
            node->WriteClosingTag();
        xqBase* up = node->parent;
        d.current = up;
        if (up->childCursor != nullptr)
            up->childCursor = up->childCursor->nextSibling;
        if (up->childCursor != nullptr) {
            d.current = up->childCursor;
            return;
        }
        depthCounter--;
        d.depthStep--;
        up->ResetCursor();
        node = up;
    }
}

int xqBase::Find(const char* name)
{
    xqBase* const root = GetRoot();
    xqBase*& current = Current();
    current = root;
    do {
        if (EqualTexts(current->name, name))
            return 1;
        Next();
    } while (current != root);
    return 0;
}

const char* xqBase::KeyText(const char* name, bool* found)
{
    const bool present = Find(name) != 0;
    if (found != nullptr)
        *found = present;
    return present ? GetText() : nullptr;
}

int xqBase::FindTop(const char* name)
{
    xqBase* const root = GetRoot();
    xqBase*& current = Current();
    Rewind();
    while (current != root) {
        if (EqualTexts(current->name, name))
            return 1;
        Up();
    }
    return 0;
}

int xqBase::FindText(const char* text)
{
    xqBase* const root = GetRoot();
    xqBase*& current = Current();
    Rewind();
    while (current != root) {
        if (EqualTexts(current->text, text))
            return 1;
        Next();
    }
    return 0;
}

const char* xqBase::GetNth(const char* name, int n)
{
    xqBase* const root = GetRoot();
    xqBase*& current = Current();
    Rewind();
    if (n < 0) {
        current = root;
        return nullptr;
    }
    int seen = 0;
    while (current != root) {
        if (EqualTexts(current->name, name)) {
            if (seen == n)
                return current->text;
            seen++;
        }
        Next();
    }
    return nullptr;
}

void xqBase::TrimAll(const char* name)
{
    xqBase* const root = GetRoot();
    xqBase*& current = Current();
    Rewind();
    while (current != root) {
        if (name == nullptr || EqualTexts(current->name, name))
            TrimInPlace(current->text);
        Next();
    }
}

void xqBase::Rewind()
{
    GetRoot()->ResetCursor();
    Current() = FirstNode();
}

xqBase* xqBase::FirstNode()
{
    xqBase* const root = GetRoot();
    return root->firstChild != nullptr ? root->firstChild : root;
}

void xqBase::GoRoot()
{
    Current() = GetRoot();
}

void xqBase::GoUp(int n)
{
    xqBase*& current = Current();
    for (int i = 0; i < n; i++)
        if (current->parent != nullptr)
            current = current->parent;
}

void xqBase::GoDownFirst(int n)
{
    xqBase*& current = Current();
    for (int i = 0; i < n; i++)
        if (current->firstChild != nullptr)
            current = current->firstChild;
}

void xqBase::GoDownLast(int n)
{
    xqBase*& current = Current();
    for (int i = 0; i < n; i++)
        if (current->firstChild != nullptr)
            current = current->LastChild();
}

xqBase* xqBase::LastLeaf()
{
    xqBase* node = GetRoot();
    while (node->firstChild != nullptr)
        node = node->LastChild();
    return node;
}

void xqBase::ResetCursor()
{
    childCursor = firstChild;
}

// ---------------------------------------------------------------------------------------
// Accessors

const char* xqBase::GetName()
{
    return Current()->name;
}

const char* xqBase::GetText()
{
    return Current()->text;
}

// The new text takes the place of the old one when it fits there, else a copy in the
// document's memory.
void xqBase::SetText(const xqString& text)
{
    xqBase* node = Current();
    const char* source = text.GetText();
    if (source == nullptr) {
        node->text = nullptr;
        return;
    }
    const size_t length = static_cast<size_t>(text.GetLength());
    if (node->text != nullptr && node->text != EmptyText() && length <= std::strlen(node->text)) {
        std::memcpy(node->text, source, length);
        node->text[length] = 0;
        return;
    }
    node->text = Doc().texts.Copy(source, length);
}

void xqBase::TrimText()
{
    TrimInPlace(Current()->text);
}

xqBase* xqBase::GetCurrent()
{
    return Current();
}

xqBase* xqBase::GetParent()
{
    return Current()->parent;
}

int xqBase::GetChildCount()
{
    int count = 0;
    for (const xqBase* child = Current()->firstChild; child != nullptr; child = child->nextSibling)
        count++;
    return count;
}

int xqBase::GetDepthStep()
{
    return Doc().depthStep;
}

void xqBase::ClearDepthStep()
{
    Doc().depthStep = 0;
}

bool xqBase::WentDown()
{
    return Doc().depthStep > 0;
}

bool xqBase::WentUp()
{
    return Doc().depthStep < 0;
}

void xqBase::SetInts(int n, const int* values)
{
    if (n <= 0 || values == nullptr)
        return;
    xqString joined("");
    for (int i = 0; i < n; i++) {
        joined.AppendInt(values[i]);
        joined.Append(" ");
    }
    SetText(joined);
}

void xqBase::GetInts(int n, int* out)
{
    const char* t = Current()->text;
    if (t == nullptr)
        t = "";
    int pos = SkipBlanks(t, 0);
    for (int i = 0; i < n; i++)
        pos += ParseInt(t + pos, out[i]);
}
