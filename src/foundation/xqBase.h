// xqBase: the tag-tree text document and its in-memory tree.
//
// A document is a tree of nodes, each with a name and a text, written as nested tags:
//     <cfg> one
//         <a> 1
//         </a>
//     </cfg>
// one tag per line with tab indentation; comments from "<<" to ">>" are removed before
// parsing and a backslash in a text makes the next character literal. Nodes may also stand
// side by side at the top of a file; they are then read as the children of a root without
// name or text, which is what a document built on a nameless root is saved as.
//
// The node a document is constructed on is its root; every node knows the root and every
// operation, whichever node it is called on, acts on the document through the root's one
// cursor (the current node). So two walks of one document cannot be interleaved, and a
// walk must finish (or be abandoned) before a save of any document starts: the
// indentation depth is process-wide.
//
// Walking: start with the cursor at the root (GoRoot, Find) and call Next until the
// cursor is at the root again; every node is visited once in pre-order, and after each
// step WentDown/WentUp tell whether it entered a child or climbed out of subtrees.
// Building: AddChild appends to the current node without moving the cursor; GoDownLast(1)
// enters the new child and GoUp(1) leaves it; then Save.
//
// Guarantees beyond the file format itself: names and texts of any length load; deleting
// nodes never leaves the cursor (or a child cursor) on a deleted node; a nameless node is
// saved as "<>" ... "</>" and reads back nameless. Deep trees are walked, saved and deleted
// without recursion. Texts are saved as stored, without escapes, so a text holding "<" or
// "\" does not read back the same (the backslash is the reader's escape).
//
// Memory: the root owns the document's memory. The nodes below it come from one pool and
// every name and text lies in blocks of the document (a loaded file's names and texts in
// the file's own bytes, read once), so loading costs a few allocations in all and the whole
// document is freed at once. A name or text pointer handed out stays valid until the root
// is deleted or loads again, even when its node is deleted; edits (SetText, trims) may
// change the characters it points at.
//
// A file holds at most kMaxDocumentNodes nodes: loading a larger one prints "\ndocument too
// large: more than 16777216 nodes" and ends the process with exit code 1. Loading looks at a
// pending quit at every node (EndIfQuitPending).
#pragma once

#include <cstdio>
#include <memory>

#include "foundation/xqString.h"

constexpr int kMaxDocumentNodes = 1 << 24;

class xqBase {
public:
    // A fresh root; a null argument leaves that string without text.
    explicit xqBase(const char* name = nullptr, const char* text = nullptr);
    // Deletes the whole subtree.
    virtual ~xqBase();
    xqBase(const xqBase&) = delete;
    xqBase& operator=(const xqBase&) = delete;

    // Structure. AddChild appends a node as the last child of the current node (the
    // cursor does not move) and returns it.
    xqBase* AddChild(const char* name, const char* text);
    xqBase* AddChild(const xqString& name, const char* text);
    xqBase* AddChild(const char* name, const xqString& text);
    xqBase* AddChild(const xqString& name, const xqString& text);
    // Deletes every child of this node; a cursor inside them moves to this node.
    void DeleteChildren();
    // Unlinks and deletes the current node with its subtree; the cursor goes to the root.
    // Nothing at the root.
    void DeleteCurrent();
    // Find, and when found DeleteCurrent.
    void FindAndDelete(const char* name);

    // Files. Load: 1, or 0 when the file cannot be opened (the tree is then unchanged).
    // Malformed content never fails. Save replaces the file whole (FileReplacement) and tells
    // whether it did; a file that cannot be written is left as it was. Write writes the
    // document into an open stream and tells whether the stream took it all.
    int Load(const char* path);
    bool Save(const char* path);
    bool Write(std::FILE* out);
    // How the last Load ended. A file may hold several nodes side by side at its top: they
    // are all read, as the children of a root without name or text (a file of one top node
    // makes that node the root, as ever). kWhole: every node was closed and nothing but
    // blanks (carriage returns included) stands outside the nodes after the first tag;
    // kCutShort: the file ends inside a node; kTextOutside: text after the first node that is
    // in no node (between the top nodes or after the last, a closing tag that closes nothing),
    // which is not read; kNoNode: the file has no tag (text before the first tag is ignored).
    enum LoadEnd { kNotLoaded, kWhole, kCutShort, kTextOutside, kNoNode };
    LoadEnd GetLoadEnd();
    // kWhole: the last Load read the whole file; false before any Load.
    bool LoadedWhole();
    // Why the last Load left part of the file unread, for a message: "the file ends early" or
    // "text outside its nodes"; null when it read everything there was (or found no node).
    const char* NotReadWhole();
    // Load, and when the file is not read whole, says so on standard output:
    // "\n" kind " " path " is incomplete: " NotReadWhole() "\n" (the reader then uses what
    // was read).
    int LoadTelling(const char* path, const char* kind);

    // Cursor.
    // One pre-order step (into the first child, else to the next node after this subtree).
    void Next();
    // To the next sibling of the current node, climbing out of finished subtrees; at the
    // root nothing moves.
    void Up();
    // Pre-order search from the root (included); 0 and the cursor at the root when absent.
    int Find(const char* name);
    // Find, then the text of the node found: null when there is none or it has no text.
    // *found (when given) tells whether the node exists.
    const char* KeyText(const char* name, bool* found = nullptr);
    // Among the root's direct children only.
    int FindTop(const char* name);
    // Pre-order search by text, the root excluded.
    int FindText(const char* text);
    // The text of the n-th (from 0) node of that name (root excluded), or null.
    const char* GetNth(const char* name, int n);
    // Trims the text of every node after the root, or of those named name when not null.
    void TrimAll(const char* name = nullptr);
    // Resets the root's child cursor; current := FirstNode.
    void Rewind();
    // The root's first child, or the root when it has none.
    xqBase* FirstNode();
    void GoRoot();
    void GoUp(int n);
    void GoDownFirst(int n);
    void GoDownLast(int n);
    // Follows last children from the root down to a leaf (the cursor does not move).
    xqBase* LastLeaf();
    // This node's child cursor to its first child.
    void ResetCursor();

    // The current node's name and text (null when without text).
    const char* GetName();
    const char* GetText();
    void SetText(const xqString& text);
    void TrimText();
    xqBase* GetCurrent();
    // Parent of the current node (null at the root).
    xqBase* GetParent();
    xqBase* GetRoot();
    // Number of children of the current node (counted).
    int GetChildCount();
    // How far the last cursor step moved in depth: +1 entered a child, 0 next sibling,
    // -k climbed k levels.
    int GetDepthStep();
    void ClearDepthStep();
    bool WentDown();
    bool WentUp();
    // Current text := each int "%d" followed by " "; nothing for n <= 0.
    void SetInts(int n, const int* values);
    // Reads n ints from the current text (missing ones read as 0).
    void GetInts(int n, int* out);

private:
    // The root's own state: the cursor, the save in progress and the document's memory.
    struct Document;

    xqBase(xqBase* parent, char* name, char* text);
    // A new last child of parent; name and text already lie in the document's memory.
    xqBase* NewChild(xqBase* parent, char* name, char* text);
    void DeleteSubtree();
    bool IsInSubtreeOf(const xqBase* ancestor) const;
    void Parse(char* data, int length);
    // The root takes a second top node: what was read so far moves into its first child.
    void MakeRootHoldTopNodes();
    void WriteOpeningTag();
    void WriteClosingTag();
    void TrimTextEnd();
    Document& Doc();
    xqBase*& Current();
    xqBase* LastChild() const { return firstChild != nullptr ? firstChild->prevSibling : nullptr; }

    // Children: a list through the siblings, owned (each child is deleted with this node).
    // Forwards it ends with null; backwards it is a ring: the first child's previous sibling
    // is the last child.
    xqBase* firstChild;
    xqBase* nextSibling;
    union {
        xqBase* prevSibling;  // below the root
        Document* document;   // the root, which has no siblings: owned
    };
    xqBase* childCursor;    // next child for Up; null when past the last (or none)
    xqBase* parent;         // null for the root; the root is found through the parents
    char* text;             // null: without text; in the document's memory
    char* name;             // null: without name; in the document's memory

    // Indentation while saving: Save resets it, Next's descents add 1, Up's climbs take 1.
    static int depthCounter;
};
