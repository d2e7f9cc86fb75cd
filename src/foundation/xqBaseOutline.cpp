// The flat pre-order view of a tag-tree document.
#include "foundation/xqBaseOutline.h"

#include <cstring>

#include "foundation/xqBase.h"

namespace {

// Maps a missing name or text to the empty text, so every entry's strings can go to strcmp without
// a null check.
const char* OrEmpty(const char* text) { return text != nullptr ? text : ""; }

}  // namespace

xqBaseOutline::xqBaseOutline(xqBase& document)
{
    xqBase* root = document.GetRoot();
    document.GoRoot();
    // Depth adds up GetDepthStep: +1 on entering a child, 0 to a sibling, -k after climbing k
    // levels. That keeps it equal to the current node's distance from the root.
    int depth = 0;
    entries.push_back({0, OrEmpty(document.GetName()), OrEmpty(document.GetText())});
    for (;;) {
        document.Next();
        depth += document.GetDepthStep();
        // The root is recorded before the loop, because Next leaves it at once and only comes back
        // after every other node.
        if (document.GetCurrent() == root) break;
        entries.push_back({depth, OrEmpty(document.GetName()), OrEmpty(document.GetText())});
    }
}

int xqBaseOutline::Find(const char* name) const
{
    if (name == nullptr) return -1;
    for (int i = 0; i < GetCount(); i++)
        if (std::strcmp(entries[i].name, name) == 0) return i;
    return -1;
}

std::vector<int> xqBaseOutline::Children(int i) const
{
    std::vector<int> children;
    if (i < 0 || i >= GetCount()) return children;
    int childDepth = entries[i].depth + 1;
    // In pre-order, node i's subtree is the run right after it with greater depth, so the scan
    // stops at the first shallower-or-equal entry. For depths 0,1,2,1, Children(0) gives 1 and 3.
    for (int k = i + 1; k < GetCount() && entries[k].depth >= childDepth; k++)
        if (entries[k].depth == childDepth) children.push_back(k);
    return children;
}
