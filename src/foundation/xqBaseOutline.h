// A loaded tag-tree document seen as a flat list of its nodes in pre-order, each with its
// depth (0 for the root), name and text. For readers that pick nodes by position (the
// children of a node, the first node of a name) and nest loops over them, which the
// document's single cursor cannot do.
//
// The entries point into the document's own strings: they stay valid while the document
// lives and is not changed.
#pragma once

#include <vector>

class xqBase;

struct xqBaseOutlineEntry {
    int depth;
    const char* name;  // never null: the empty text for a node without a name
    const char* text;  // never null: the empty text for a node without text
};

class xqBaseOutline {
public:
    // Walks the whole document once; its cursor ends at the root.
    explicit xqBaseOutline(xqBase& document);

    int GetCount() const { return static_cast<int>(entries.size()); }
    const xqBaseOutlineEntry& operator[](int i) const { return entries[i]; }
    // Index of the first node of that name in pre-order (the root included), or -1.
    int Find(const char* name) const;
    // Indexes of the direct children of node i, in document order; none for an index outside
    // the list.
    std::vector<int> Children(int i) const;

private:
    std::vector<xqBaseOutlineEntry> entries;
};
