#pragma once
// The field's map from cell to spawned block, broken blocks included. Iteration runs in
// insertion order (the "map order" the field's passes rely on). Looking a cell up reads a
// dense grid over the keys' bounding box (rebuilt when the keys change, which happens only
// when the window moves), or probes an open-addressed index when the box is very large.
// Once its capacity has grown to the window's size nothing here allocates: inserts,
// removals and trades reuse the same storage.
//
// Cells are unique keys. Values may be traded between two keys (Swap) without touching
// the order. Removal keeps the order of the entries that remain.

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "game/blocks/GridPos.h"

namespace Scripts::BlockSystem {

class PuzzleBlock;

class SpawnedBlockMap {
  public:
    struct Entry {
        GridPos pos;
        PuzzleBlock* block;
    };

    std::size_t Count() const { return _entries.size(); }
    // Entries it holds without growing (Reserve): what a reader's lists may reserve.
    std::size_t Capacity() const { return _entries.capacity(); }
    // Changes whenever a key is added or removed (not when values are traded or replaced).
    std::uint64_t KeysVersion() const { return _keysVersion; }
    bool Empty() const { return _entries.empty(); }
    // In insertion order; stays valid until the next insert or removal.
    std::span<const Entry> Entries() const { return _entries; }
    auto begin() const { return _entries.begin(); }
    auto end() const { return _entries.end(); }

    // The block stored under `pos`, or nullptr.
    PuzzleBlock* Find(GridPos pos) const {
        const int index = IndexOf(pos);
        return index < 0 ? nullptr : _entries[static_cast<std::size_t>(index)].block;
    }
    bool Contains(GridPos pos) const { return IndexOf(pos) >= 0; }
    // The first key (in map order) whose value is `block`.
    const Entry* FindValue(const PuzzleBlock* block) const;

    // Adds a new key; an existing key gets the new value in its place.
    void Set(GridPos pos, PuzzleBlock* block);
    // Trades the values of two present keys.
    void Swap(GridPos a, GridPos b);
    // Removes every entry the predicate accepts, keeping the order of the rest.
    template <class Pred>
    void RemoveIf(Pred&& remove);
    void Clear();

    // Room for `count` entries without allocating.
    void Reserve(std::size_t count);

  private:
    static constexpr std::int64_t kMaxDenseCells = 1 << 16;

    int IndexOf(GridPos pos) const {
        if (_denseValid && _denseUsable) {
            const std::int64_t dx = std::int64_t{pos.x} - _denseMin.x;
            const std::int64_t dy = std::int64_t{pos.y} - _denseMin.y;
            if (dx < 0 || dy < 0 || dx >= _denseWidth || dy >= _denseHeight)
                return -1;
            return _dense[static_cast<std::size_t>(dy * _denseWidth + dx)] - 1;
        }
        return IndexOfSlow(pos);
    }
    int IndexOfSlow(GridPos pos) const;
    void RebuildDense() const;
    std::size_t SlotOf(GridPos pos) const;
    void Rebuild(std::size_t minimumSlots);

    std::vector<Entry> _entries;
    // Entry index + 1 per slot; 0 marks a free slot. Size is a power of two.
    std::vector<std::int32_t> _slots;
    // The dense lookup: entry index + 1 per cell of the keys' bounding box.
    mutable std::vector<std::int32_t> _dense;
    mutable GridPos _denseMin{};
    mutable int _denseWidth = 0;
    mutable int _denseHeight = 0;
    mutable bool _denseValid = false;
    mutable bool _denseUsable = false;
    std::uint64_t _keysVersion = 0;
};

template <class Pred>
void SpawnedBlockMap::RemoveIf(Pred&& remove) {
    std::size_t kept = 0;
    for (std::size_t i = 0; i < _entries.size(); ++i)
        if (!remove(_entries[i]))
            _entries[kept++] = _entries[i];
    if (kept == _entries.size())
        return;
    _entries.resize(kept);
    Rebuild(_slots.size());
    _denseValid = false;
    ++_keysVersion;
}

}  // namespace Scripts::BlockSystem
