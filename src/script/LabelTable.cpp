#include "script/LabelTable.h"

#include <cstring>

namespace {

constexpr size_t kSlots = 2 * LabelTable::kStretchLabels;

inline uint32_t HashName(const char* name, size_t length)
{
    uint32_t hash = 2166136261u;
    for (size_t i = 0; i < length; i++)
        hash = (hash ^ static_cast<unsigned char>(name[i])) * 16777619u;
    return hash;
}

} // namespace

int LabelTable::Number(const char* name, size_t length)
{
    const uint32_t hash = HashName(name, length);
    if (slots_.empty())
        slots_.assign(kSlots, Slot{0, 0});
    const size_t mask = kSlots - 1;
    size_t at = hash & mask;
    for (; slots_[at].number != 0; at = (at + 1) & mask) {
        if (slots_[at].hash != hash)
            continue;
        const Label& label = labels_[slots_[at].number - 1];
        if (label.length == length && std::memcmp(names_.At(label.name), name, length) == 0)
            return static_cast<int>(slots_[at].number - 1);
    }
    const uint32_t number = static_cast<uint32_t>(labels_.size());
    if (number - stretchStart_ == kStretchLabels) {
        // The stretch is full: a new one starts with an empty table.
        slots_.assign(kSlots, Slot{0, 0});
        stretchStart_ = number;
        severalStretches_ = true;
        at = hash & mask;
    }
    labels_.push_back(Label{names_.Copy(name, length), static_cast<uint32_t>(length), hash, -1, 0});
    slots_[at] = Slot{hash, number + 1};
    return static_cast<int>(number);
}

void LabelTable::Declare(int number, int position)
{
    Label& label = labels_[static_cast<size_t>(number)];
    label.position = position;
    label.declared = ++declarations_;
}

bool LabelTable::SameName(const Label& a, const Label& b) const
{
    return a.hash == b.hash && a.length == b.length && std::memcmp(names_.At(a.name), names_.At(b.name), a.length) == 0;
}

std::vector<int> LabelTable::Positions() const
{
    const size_t count = labels_.size();
    std::vector<int> positions(count);
    for (size_t i = 0; i < count; i++)
        positions[i] = labels_[i].position;
    if (!severalStretches_)
        return positions;
    // Hash and number of every label, ordered by hash (three passes of a radix sort on 11, 11
    // and 10 bits, each keeping the order of the one before, so equal hashes keep the order of
    // their numbers): the numbers of one name lie side by side, and a label alone with its hash
    // is not read again.
    std::vector<uint64_t> keys(count), sorted(count);
    for (size_t i = 0; i < count; i++)
        keys[i] = static_cast<uint64_t>(labels_[i].hash) << 32 | i;
    for (int shift : {32, 43, 54}) {
        size_t starts[2049] = {};
        for (uint64_t key : keys)
            starts[((key >> shift) & 2047) + 1]++;
        for (size_t b = 1; b <= 2048; b++)
            starts[b] += starts[b - 1];
        for (uint64_t key : keys)
            sorted[starts[(key >> shift) & 2047]++] = key;
        keys.swap(sorted);
    }
    // Each run of one hash: the numbers of each name in it take the position of the name's
    // last declaration.
    std::vector<uint32_t> run;
    for (size_t runStart = 0; runStart < count;) {
        size_t runEnd = runStart + 1;
        while (runEnd < count && keys[runEnd] >> 32 == keys[runStart] >> 32)
            runEnd++;
        if (runEnd - runStart > 1) {
            run.clear();
            for (size_t i = runStart; i < runEnd; i++)
                run.push_back(static_cast<uint32_t>(keys[i]));
            // The names of the run one by one: each takes its numbers out of the run.
            while (!run.empty()) {
                const Label& first = labels_[run[0]];
                const Label* last = nullptr;
                for (uint32_t number : run)
                    if (SameName(first, labels_[number]) && labels_[number].declared != 0 &&
                        (last == nullptr || labels_[number].declared > last->declared))
                        last = &labels_[number];
                const int position = last != nullptr ? last->position : -1;
                size_t kept = 0;
                for (uint32_t number : run) {
                    if (SameName(first, labels_[number]))
                        positions[number] = position;
                    else
                        run[kept++] = number;
                }
                run.resize(kept);
            }
        }
        runStart = runEnd;
    }
    return positions;
}

void LabelTable::Clear()
{
    names_.Clear();
    labels_.clear();
    slots_.clear();
    stretchStart_ = 0;
    declarations_ = 0;
    severalStretches_ = false;
}
