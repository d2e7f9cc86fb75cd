#include "foundation/xqBase.h"

#include <iterator>
#include <string>
#include <vector>

#include "foundation/ProcessEnd.h"
#include "foundation/TextHelpers.h"

int xqBase::depthCounter = 0;

xqBase::xqBase(const char* name, const char* text)
    : file(nullptr), writeMode(0), depthStep(0), childCursor(children.end()), parent(nullptr),
      root(this), current(this), text(text), name(name)
{
}

xqBase::xqBase(xqBase* parent, const char* name, const char* text)
    : file(nullptr), writeMode(0), depthStep(0), childCursor(children.end()), parent(parent),
      root(parent->root), current(this), text(text), name(name)
{
}

xqBase::~xqBase()
{
    DeleteSubtree();
}

// ---------------------------------------------------------------------------------------
// Structure

xqBase* xqBase::Append(xqBase* child)
{
    child->parent->children.push_back(child);
    return child;
}

xqBase* xqBase::AddChild(const char* name, const char* text)
{
    return Append(new xqBase(root->current, name, text));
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

// Deletes the descendants without recursion: each node is emptied before it is deleted,
// so no destructor reaches further down.
void xqBase::DeleteSubtree()
{
    std::vector<xqBase*> pending(children.begin(), children.end());
    children.clear();
    childCursor = children.end();
    while (!pending.empty()) {
        xqBase* node = pending.back();
        pending.pop_back();
        pending.insert(pending.end(), node->children.begin(), node->children.end());
        node->children.clear();
        node->childCursor = node->children.end();
        delete node;
    }
}

void xqBase::DeleteChildren()
{
    if (root->current->IsInSubtreeOf(this))
        root->current = this;
    DeleteSubtree();
}

void xqBase::DeleteCurrent()
{
    xqBase* node = root->current;
    if (node == root)
        return;
    xqBase* up = node->parent;
    for (ChildList::iterator it = up->children.begin(); it != up->children.end(); ++it) {
        if (*it != node)
            continue;
        bool cursorHere = up->childCursor == it;
        ChildList::iterator after = up->children.erase(it);
        if (cursorHere)
            up->childCursor = after;
        break;
    }
    root->current = root;
    delete node;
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
    int length = 0;
    char* data = ReadWholeFile(path, &length);
    root->current = root;
    if (data != nullptr) {
        StripComments(data, length);
        Parse(data, length);
        delete[] data;
    }
    root->ResetCursor();
    return 1;
}

// The tag-tree state machine. A node's name and text are stored when its text ends at
// the next "<"; the text before its first child is all that belongs to it, and text after
// a closing tag is dropped.
void xqBase::Parse(const char* data, int length)
{
    enum State { Start, TagName, Text, Escape, AfterOpen, Closing };
    State state = Start;
    std::string tagName;
    std::string textArea;
    xqBase* r = root;
    for (int i = 0; i < length && data[i] != 0; i++) {
        char c = data[i];
        switch (state) {
        case Start:
            if (c == '<') {
                tagName.clear();
                state = TagName;
            }
            break;
        case TagName:
            if (c == '>') {
                textArea.clear();
                state = Text;
            } else {
                tagName += c;
            }
            break;
        case Text:
            if (c == '\\') {
                state = Escape;
            } else if (c == '<') {
                r->current->name.Set(tagName.c_str());
                r->current->text.Set(textArea.c_str());
                state = AfterOpen;
            } else {
                textArea += c;
            }
            break;
        case Escape:
            textArea += c;
            state = Text;
            break;
        case AfterOpen:
            if (c == '/') {
                if (r->current->parent == nullptr)
                    return;
                r->current = r->current->parent;
                state = Closing;
                break;
            }
            EndIfQuitPending();
            r->current = Append(new xqBase(r->current, "", ""));
            tagName.clear();
            if (c == '>') {
                // "<>": a nameless node; its tag ends at once.
                textArea.clear();
                state = Text;
            } else {
                tagName += c;
                state = TagName;
            }
            break;
        case Closing:
            if (c == '<')
                state = AfterOpen;
            break;
        }
    }
}

// ---------------------------------------------------------------------------------------
// Writing

bool xqBase::Save(const char* path)
{
    if (path == nullptr)
        return false;
    std::FILE* out = std::fopen(path, "w");
    if (out == nullptr)
        return false;
    xqBase* r = root;
    r->file = out;
    depthCounter = 0;
    r->current = r;
    r->writeMode = 1;
    do {
        Next();
    } while (r->current != r);
    r->writeMode = 0;
    r->file = nullptr;
    const bool written = std::ferror(out) == 0;
    return std::fclose(out) == 0 && written;
}

// Drops trailing line feeds and tabs; a text made only of them becomes without text.
void xqBase::TrimTextEnd()
{
    const char* t = text.GetText();
    int length = text.GetLength();
    if (t == nullptr || length == 0)
        return;
    int end = length;
    while (end > 0 && (t[end - 1] == '\n' || t[end - 1] == '\t'))
        end--;
    if (end == length)
        return;
    if (end == 0) {
        text.Clear();
        return;
    }
    std::string kept(t, end);
    text.Set(kept.c_str());
}

void xqBase::WriteOpeningTag()
{
    std::FILE* out = root->file;
    TrimTextEnd();
    for (int i = 0; i < depthCounter; i++)
        std::fputc('\t', out);
    std::fputc('<', out);
    if (name.GetText() != nullptr)
        std::fputs(name.GetText(), out);
    std::fputc('>', out);
    // A "<" or "\" in a text is written with a backslash before it, which the reader takes
    // away again: without it "1<2" would open a node and "c:\d" would lose its backslash.
    const char* t = text.GetText();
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
    std::FILE* out = root->file;
    for (int i = 0; i < depthCounter; i++)
        std::fputc('\t', out);
    std::fputs("</", out);
    if (name.GetText() != nullptr)
        std::fputs(name.GetText(), out);
    std::fputs(">\n", out);
}

// ---------------------------------------------------------------------------------------
// Cursor

void xqBase::Next()
{
    xqBase* r = root;
    r->depthStep = 0;
    xqBase* node = r->current;
    if (r->writeMode)
        node->WriteOpeningTag();
    if (node->children.empty()) {
        Up();
        return;
    }
    node->childCursor = node->children.begin();
    r->current = *node->childCursor;
    depthCounter++;
    r->depthStep++;
}

// Climbs in a loop rather than by recursion, so the depth of a document is not bounded by
// the stack. Each parent that has been passed gets its child cursor reset.
void xqBase::Up()
{
    xqBase* r = root;
    xqBase* node = r->current;
    for (;;) {
        if (node == r) {
            if (r->writeMode)
                r->WriteClosingTag();
            return;
        }
        if (r->writeMode)
            node->WriteClosingTag();
        xqBase* up = node->parent;
        r->current = up;
        if (up->childCursor != up->children.end())
            ++up->childCursor;
        if (up->childCursor != up->children.end()) {
            r->current = *up->childCursor;
            return;
        }
        depthCounter--;
        r->depthStep--;
        up->ResetCursor();
        node = up;
    }
}

int xqBase::Find(const char* name)
{
    xqBase* r = root;
    r->current = r;
    do {
        if (r->current->name.Equals(name))
            return 1;
        Next();
    } while (r->current != r);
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
    xqBase* r = root;
    Rewind();
    while (r->current != r) {
        if (r->current->name.Equals(name))
            return 1;
        Up();
    }
    return 0;
}

int xqBase::FindText(const char* text)
{
    xqBase* r = root;
    Rewind();
    while (r->current != r) {
        if (r->current->text.Equals(text))
            return 1;
        Next();
    }
    return 0;
}

const char* xqBase::GetNth(const char* name, int n)
{
    xqBase* r = root;
    Rewind();
    if (n < 0) {
        r->current = r;
        return nullptr;
    }
    int seen = 0;
    while (r->current != r) {
        if (r->current->name.Equals(name)) {
            if (seen == n)
                return r->current->text.GetText();
            seen++;
        }
        Next();
    }
    return nullptr;
}

void xqBase::TrimAll(const char* name)
{
    xqBase* r = root;
    Rewind();
    while (r->current != r) {
        if (name == nullptr || r->current->name.Equals(name))
            r->current->text.Trim();
        Next();
    }
}

void xqBase::Rewind()
{
    root->ResetCursor();
    root->current = FirstNode();
}

xqBase* xqBase::FirstNode()
{
    return root->children.empty() ? root : root->children.front();
}

void xqBase::GoRoot()
{
    root->current = root;
}

void xqBase::GoUp(int n)
{
    for (int i = 0; i < n; i++)
        if (root->current->parent != nullptr)
            root->current = root->current->parent;
}

void xqBase::GoDownFirst(int n)
{
    for (int i = 0; i < n; i++)
        if (!root->current->children.empty())
            root->current = root->current->children.front();
}

void xqBase::GoDownLast(int n)
{
    for (int i = 0; i < n; i++)
        if (!root->current->children.empty())
            root->current = root->current->children.back();
}

xqBase* xqBase::LastLeaf()
{
    xqBase* node = root;
    while (!node->children.empty())
        node = node->children.back();
    return node;
}

void xqBase::ResetCursor()
{
    childCursor = children.begin();
}

// ---------------------------------------------------------------------------------------
// Accessors

const char* xqBase::GetName()
{
    return root->current->name.GetText();
}

const char* xqBase::GetText()
{
    return root->current->text.GetText();
}

void xqBase::SetText(const xqString& text)
{
    root->current->text = text;
}

void xqBase::TrimText()
{
    root->current->text.Trim();
}

xqBase* xqBase::GetCurrent()
{
    return root->current;
}

xqBase* xqBase::GetParent()
{
    return root->current->parent;
}

int xqBase::GetChildCount()
{
    return static_cast<int>(root->current->children.size());
}

int xqBase::GetDepthStep()
{
    return root->depthStep;
}

void xqBase::ClearDepthStep()
{
    root->depthStep = 0;
}

bool xqBase::WentDown()
{
    return root->depthStep > 0;
}

bool xqBase::WentUp()
{
    return root->depthStep < 0;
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
    root->current->text = joined;
}

void xqBase::GetInts(int n, int* out)
{
    const char* t = root->current->text.GetText();
    if (t == nullptr)
        t = "";
    int pos = SkipBlanks(t, 0);
    for (int i = 0; i < n; i++)
        pos += ParseInt(t + pos, out[i]);
}
