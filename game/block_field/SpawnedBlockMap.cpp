/*
 * Stores the blocks in one insertion-ordered vector and finds them through two indexes that hold
 * positions in it, plus one so that 0 can mean empty. The hashed slots are brought up to date by
 * each change of keys, while the dense grid may be marked stale and is then rebuilt by the next
 * lookup. That makes a const lookup write to mutable members, so concurrent readers would need a
 * lock. Changing only values, as Swap does, touches neither index.
 */
#include "game/block_field/SpawnedBlockMap.h"

#include <algorithm>

namespace Scripts::BlockSystem {

namespace {
// A power of two; sizes grow from it by doubling, which keeps them powers of two as the slot mask
// requires.
constexpr std::size_t kMinimumSlots = 64;
}

std::size_t SpawnedBlockMap::SlotOf(GridPos pos) const {
    // Neighbouring cells must spread over the slots: mix both coordinates into every bit.
    std::uint32_t h = static_cast<std::uint32_t>(pos.x) * 0x9E3779B1u ^
                      static_cast<std::uint32_t>(pos.y) * 0x85EBCA77u;
    h ^= h >> 15;
    h *= 0x2C1B3C6Du;
    h ^= h >> 12;
    // The mask stands in for a modulo and works only for a non-empty table whose size is a power
    // of two.
    return h & (_slots.size() - 1);
}

void SpawnedBlockMap::RebuildDense() const {
    // Valid means up to date, usable means there is a grid to read. An empty map or a box too
    // large is valid but not usable, so lookups go to the slots without scanning all entries again
    // each time.
    _denseValid = true;
    _denseUsable = false;
    if (_entries.empty())
        return;
    GridPos lo = _entries.front().pos;
    GridPos hi = lo;
    for (const Entry& entry : _entries) {
        lo = {std::min(lo.x, entry.pos.x), std::min(lo.y, entry.pos.y)};
        hi = {std::max(hi.x, entry.pos.x), std::max(hi.y, entry.pos.y)};
    }
    // Both ends count, hence the 1: keys from (-2, 3) to (4, 10) make a box of 7 by 8, or 56
    // cells. The limit of 65536 cells admits 256 by 256 but not 257 by 256.
    const std::int64_t width = std::int64_t{hi.x} - lo.x + 1;
    const std::int64_t height = std::int64_t{hi.y} - lo.y + 1;
    if (width * height > kMaxDenseCells)
        return;
    _denseMin = lo;
    _denseWidth = static_cast<int>(width);
    _denseHeight = static_cast<int>(height);
    _dense.assign(static_cast<std::size_t>(width * height), 0);
    for (std::size_t i = 0; i < _entries.size(); ++i) {
        const GridPos p = _entries[i].pos;
        // Row by row from the lowest corner: in that 7 by 8 box, cell (0, 5) lands at 2 * 7 + 2 =
        // 16.
        _dense[static_cast<std::size_t>(p.y - lo.y) * static_cast<std::size_t>(width) +
               static_cast<std::size_t>(p.x - lo.x)] = static_cast<std::int32_t>(i + 1);
    }
    _denseUsable = true;
}

int SpawnedBlockMap::IndexOfSlow(GridPos pos) const {
    if (!_denseValid)
        RebuildDense();
    if (_denseUsable) {
        const std::int64_t dx = std::int64_t{pos.x} - _denseMin.x;
        const std::int64_t dy = std::int64_t{pos.y} - _denseMin.y;
        if (dx < 0 || dy < 0 || dx >= _denseWidth || dy >= _denseHeight)
            return -1;
        return _dense[static_cast<std::size_t>(dy * _denseWidth + dx)] - 1;
    }
    if (_slots.empty())
        return -1;
    const std::size_t mask = _slots.size() - 1;
    // Steps to the next slot on a collision and wraps at the end. The search ends because at least
    // half the slots are free, and a free slot proves the key absent because removals rebuild the
    // table instead of leaving gaps.
    for (std::size_t slot = SlotOf(pos);; slot = (slot + 1) & mask) {
        const std::int32_t stored = _slots[slot];
        if (stored == 0)
            return -1;
        if (_entries[static_cast<std::size_t>(stored - 1)].pos == pos)
            return stored - 1;
    }
}

const SpawnedBlockMap::Entry* SpawnedBlockMap::FindValue(const PuzzleBlock* block) const {
    // Neither index covers values, so this walks the entries one by one.
    for (const Entry& entry : _entries)
        if (entry.block == block)
            return &entry;
    return nullptr;
}

void SpawnedBlockMap::Set(GridPos pos, PuzzleBlock* block) {
    if (const int index = IndexOf(pos); index >= 0) {
        // The entry keeps its place in the order, and the keys version stays the same.
        _entries[static_cast<std::size_t>(index)].block = block;
        return;
    }
    _entries.push_back({pos, block});
    ++_keysVersion;
    const std::int64_t dx = std::int64_t{pos.x} - _denseMin.x;
    const std::int64_t dy = std::int64_t{pos.y} - _denseMin.y;
    // A new key inside the current box is written straight into the grid. One outside it makes the
    // grid stale, so a run of such inserts costs one rebuild at the next lookup.
    if (_denseValid && _denseUsable && dx >= 0 && dy >= 0 && dx < _denseWidth && dy < _denseHeight)
        _dense[static_cast<std::size_t>(dy * _denseWidth + dx)] =
            static_cast<std::int32_t>(_entries.size());
    else
        _denseValid = false;
    // Keep the index at most half full so probes stay short.
    if (_entries.size() * 2 > _slots.size()) {
        // Rebuild already indexes the entry just added, so the insert below is skipped. With 64
        // slots this happens at the 33rd entry, which doubles them to 128.
        Rebuild(std::max(kMinimumSlots, _slots.size() * 2));
        return;
    }
    const std::size_t mask = _slots.size() - 1;
    std::size_t slot = SlotOf(pos);
    while (_slots[slot] != 0)
        slot = (slot + 1) & mask;
    _slots[slot] = static_cast<std::int32_t>(_entries.size());
}

void SpawnedBlockMap::Swap(GridPos a, GridPos b) {
    const int ia = IndexOf(a);
    const int ib = IndexOf(b);
    // If either key is missing, nothing changes.
    if (ia < 0 || ib < 0)
        return;
    std::swap(_entries[static_cast<std::size_t>(ia)].block,
              _entries[static_cast<std::size_t>(ib)].block);
}

void SpawnedBlockMap::Clear() {
    _entries.clear();
    ++_keysVersion;
    _denseValid = false;
    // The slots are zeroed but keep their size, so refilling the map needs no new table.
    std::fill(_slots.begin(), _slots.end(), 0);
}

void SpawnedBlockMap::Reserve(std::size_t count) {
    _entries.reserve(count);
    // The dense index spans the blocks' bounding box, which outgrows their count when
    // rows empty out: room for twice as many cells, so play does not grow it.
    _dense.reserve(std::min(static_cast<std::size_t>(kMaxDenseCells), count * 2));
    std::size_t slots = kMinimumSlots;
    // Matches the half-full rule in Set: 100 entries need 200 slots, so 64 doubles to 256. A table
    // that is already large enough is left alone.
    while (slots < count * 2)
        slots *= 2;
    if (slots > _slots.size())
        Rebuild(slots);
}

void SpawnedBlockMap::Rebuild(std::size_t minimumSlots) {
    std::size_t slots = std::max(kMinimumSlots, minimumSlots);
    while (slots < _entries.size() * 2)
        slots *= 2;
    // Discards every old slot and inserts the entries again by position. This is needed after a
    // removal, which shifts later entries, as well as after growth, which changes the mask.
    _slots.assign(slots, 0);
    const std::size_t mask = slots - 1;
    for (std::size_t i = 0; i < _entries.size(); ++i) {
        std::size_t slot = SlotOf(_entries[i].pos);
        while (_slots[slot] != 0)
            slot = (slot + 1) & mask;
        _slots[slot] = static_cast<std::int32_t>(i + 1);
    }
}

}  // namespace Scripts::BlockSystem
