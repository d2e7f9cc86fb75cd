// NameTrie<T>: maps names (byte strings) to an int value and an optional payload.
//
// A node exists for every prefix of every name entered; a name's entry is the node reached
// by its last character. Inner nodes have value -1 and no payload, so callers test value or
// payload to know whether a name is present. Children are kept sorted by key as signed
// bytes and searched by halving. Lookups allocate nothing and copy nothing: they run at
// every script variable access and method call.
//
// Clear (and the destructor) deletes an owned payload with plain delete (the virtual
// destructor for polymorphic payloads); payloads entered with owns = false are left alone.
//
// Tables with many names (the variables of a script object) are made of many nodes, so a
// node is kept small (24 bytes) and taken, like the small child arrays, from pools of equal
// blocks instead of one heap allocation each. Main thread only.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "foundation/BlockPool.h"
#include "foundation/PointerArray.h"
#include "foundation/xqString.h"

template <class T>
class NameTrie {
public:
    NameTrie() : owns(true), miss(false) {}
    ~NameTrie() { Clear(); }
    NameTrie(const NameTrie&) = delete;
    NameTrie& operator=(const NameTrie&) = delete;

    static void* operator new(size_t size) { return NodePool().Take(size); }
    static void operator delete(void* node, size_t size) { NodePool().Give(node, size); }

    // The entry node of name, created with its missing inner nodes when absent; null for a
    // null or empty name. The caller sets value, payload and owns.
    NameTrie* Add(const char* name) { return name == nullptr || name[0] == 0 ? nullptr : Insert(name, 0); }

    // The node reached by name read from index start on, or null. A name ending at an inner
    // node finds that node; an empty name finds the root only while the trie is empty.
    NameTrie* Find(const char* name, int start = 0)
    {
        if (name == nullptr)
            return nullptr;
        const char* at = name;
        for (int i = 0; i < start; i++, at++)  // a start past the terminator finds nothing
            if (*at == 0)
                return nullptr;
        NameTrie* node = this;
        for (;;) {
            if (node->count == 0)
                return *at == 0 ? node : nullptr;
            if (*at == 0)
                return nullptr;
            int index = node->ChildIndex(static_cast<signed char>(*at));
            if (node->miss)
                return nullptr;
            node = node->children[index];
            at++;
            if (*at == 0)
                return node;
        }
    }
    const NameTrie* Find(const char* name, int start = 0) const
    {
        return const_cast<NameTrie*>(this)->Find(name, start);
    }

    // Deletes all descendants and frees the child array; then destroys an owned payload.
    // Works without recursion, so very long names cannot exhaust the stack.
    void Clear()
    {
        std::vector<NameTrie*> pending;
        TakeChildren(pending);
        while (!pending.empty()) {
            NameTrie* node = pending.back();
            pending.pop_back();
            node->TakeChildren(pending);
            delete node;
        }
        if (owns && payload != nullptr) {
            delete payload;
        }
        payload = nullptr;
    }

    // Halving search for c among the children: its index when found (miss := false), else
    // the index where it belongs (miss := true).
    int ChildIndex(signed char c)
    {
        miss = true;
        int low = 0;
        int high = count - 1;
        while (high >= low) {
            int mid = (low + high) / 2;
            signed char midKey = children[mid]->key;
            if (c < midKey) {
                high = mid - 1;
            } else if (c > midKey) {
                low = mid + 1;
            } else {
                miss = false;
                return mid;
            }
        }
        return low;
    }

    // Enters name from index depth on below this node; returns the entry node.
    NameTrie* Insert(const char* name, int depth)
    {
        NameTrie* node = this;
        for (const char* at = name + depth; *at != 0; at++) {
            signed char c = static_cast<signed char>(*at);
            int index = node->count > 0 ? node->ChildIndex(c) : 0;
            if (node->count == 0 || node->miss) {
                NameTrie* child = new NameTrie();
                child->key = c;
                node->InsertChild(child, index);
                node = child;
            } else {
                node = node->children[index];
            }
        }
        return node;
    }

    // Visits every node, this one included, in no set order and without recursion. The visit
    // may change a node's payload, not the shape of the trie.
    template <class Visit>
    void ForEachNode(Visit visit)
    {
        std::vector<NameTrie*> pending{this};
        while (!pending.empty()) {
            NameTrie* node = pending.back();
            pending.pop_back();
            visit(node);
            for (int i = 0; i < node->count; i++)
                pending.push_back(node->children[i]);
        }
    }

    // Prints the name of every leaf, in key order, one per line, to standard output. A name
    // that is a prefix of another entered name is not printed.
    void Dump() const
    {
        Walk([](const std::string& name, const NameTrie* node) {
            if (node->count == 0)
                std::printf("%s\n", name.c_str());
        });
    }

    // Prints every name that holds a value or a payload, in key order with each prefix before
    // its extensions, one per line, to standard output: what a script lists as a table's
    // names ("printmethods", "printvars"). Nodes that only lead to longer names are skipped.
    void DumpEntries() const
    {
        Walk([](const std::string& name, const NameTrie* node) {
            if (node->value != -1 || node->payload != nullptr)
                std::printf("%s\n", name.c_str());
        });
    }

    // Appends every entered name (leaves, and inner nodes with a value or payload), in key
    // order with each prefix before its extensions, as a new xqString the caller deletes.
    void CollectNames(xqString**& list, int& listCount) const
    {
        Walk([&](const std::string& name, const NameTrie* node) {
            if (node->count == 0 || node->value != -1 || node->payload != nullptr)
                ArrayAdd(list, new xqString(name.c_str()), listCount);
        });
    }

    NameTrie** children = nullptr;  // owned, count used slots sorted by key; null when none
    T* payload = nullptr;
    int value = -1;
    uint16_t count = 0;             // at most one child per byte value
    signed char key = 0;
    bool owns : 1;                  // whether Clear destroys the payload
    bool miss : 1;                  // result of the last ChildIndex on this node

private:
    // Puts child at index. The child array has room for the next power of two of children,
    // so it is reallocated only when count reaches one.
    void InsertChild(NameTrie* child, int index)
    {
        int n = count;
        if ((n & (n - 1)) == 0) {  // 0 or a power of two: full
            NameTrie** grown = static_cast<NameTrie**>(TakeArrayBlock(sizeof(NameTrie*) * (n == 0 ? 1 : 2 * n)));
            for (int i = 0; i < index; i++)
                grown[i] = children[i];
            for (int i = index; i < n; i++)
                grown[i + 1] = children[i];
            FreeChildArray();
            children = grown;
        } else {
            for (int i = n; i > index; i--)
                children[i] = children[i - 1];
        }
        children[index] = child;
        count = static_cast<uint16_t>(n + 1);
    }

    // The nodes of every table of this kind come from one pool.
    static BlockPool& NodePool()
    {
        static BlockPool* pool = new BlockPool(sizeof(NameTrie));
        return *pool;
    }

    void TakeChildren(std::vector<NameTrie*>& into)
    {
        for (int i = 0; i < count; i++)
            into.push_back(children[i]);
        FreeChildArray();
        children = nullptr;
        count = 0;
    }

    // Gives back the child array, whose room is the power of two at or above count.
    void FreeChildArray()
    {
        if (children == nullptr)
            return;
        size_t room = 1;
        while (room < count)
            room *= 2;
        GiveArrayBlock(children, sizeof(NameTrie*) * room);
    }

    // Depth-first walk below the root, children in key order, calling visit(name, node)
    // for every node with the name leading to it; no recursion.
    template <class Visit>
    void Walk(Visit visit) const
    {
        struct Step { const NameTrie* node; int next; };
        std::vector<Step> path;
        std::string name;
        path.push_back({this, 0});
        while (!path.empty()) {
            Step& top = path.back();
            if (top.next >= top.node->count) {
                path.pop_back();
                if (!name.empty())
                    name.pop_back();
                continue;
            }
            const NameTrie* child = top.node->children[top.next++];
            name.push_back(static_cast<char>(child->key));
            visit(name, child);
            path.push_back({child, 0});
        }
    }
};
