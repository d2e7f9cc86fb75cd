// LabelTable: the labels of a script source, one table for the whole source. A label gets a
// number when it is first mentioned (declared or jumped to); declaring it gives it a position,
// and declaring it again moves it. Once the whole source is read, Positions tells every
// number's final position.
//
// Labels are mostly mentioned close together (a loop's label and its jumps), and a large
// source has far more of them than the caches hold: the table that names are looked up in
// holds only the labels of the current stretch of the source (a few thousand), so every
// lookup stays in the caches. A name mentioned again in a later stretch gets a second number;
// Positions joins the numbers of one name, after sorting them by hash, so the whole source
// costs time in proportion to its labels.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "foundation/TextArena.h"

class LabelTable {
public:
    // The number of the label called name (length bytes) in the current stretch, new when the
    // stretch has none of that name.
    int Number(const char* name, size_t length);
    // Declares label number at position: the label of that name is there from now on.
    void Declare(int number, int position);
    // The final position of every label number (-1 for a name never declared): of one name,
    // the position its last declaration gave.
    std::vector<int> Positions() const;
    void Clear();

    // Labels a stretch holds at most (the lookup table has twice as many slots).
    static constexpr uint32_t kStretchLabels = 4096;

private:
    struct Label {
        uint32_t name;      // where the name lies in names_
        uint32_t length;
        uint32_t hash;
        int position;       // -1 until declared
        uint32_t declared;  // the order of its last declaration among all; 0: never declared
    };
    struct Slot {
        uint32_t hash;
        uint32_t number;  // label number + 1; 0: a free slot
    };
    bool SameName(const Label& a, const Label& b) const;

    TextArena names_;
    std::vector<Label> labels_;    // by number
    std::vector<Slot> slots_;      // the current stretch's lookup table
    uint32_t stretchStart_ = 0;    // number of the current stretch's first label
    uint32_t declarations_ = 0;
    bool severalStretches_ = false;
};
