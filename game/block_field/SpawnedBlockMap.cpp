#include "game/block_field/SpawnedBlockMap.h"

#include <algorithm>

namespace Scripts::BlockSystem {

namespace {
constexpr std::size_t kMinimumSlots = 64;
}

std::size_t SpawnedBlockMap::SlotOf(GridPos pos) const {
    return GridPosHash{}(pos) & (_slots.size() - 1);
}

int SpawnedBlockMap::IndexOf(GridPos pos) const {
    if (_slots.empty())
        return -1;
    const std::size_t mask = _slots.size() - 1;
    for (std::size_t slot = SlotOf(pos);; slot = (slot + 1) & mask) {
        const std::int32_t stored = _slots[slot];
        if (stored == 0)
            return -1;
        if (_entries[static_cast<std::size_t>(stored - 1)].pos == pos)
            return stored - 1;
    }
}

PuzzleBlock* SpawnedBlockMap::Find(GridPos pos) const {
    const int index = IndexOf(pos);
    return index < 0 ? nullptr : _entries[static_cast<std::size_t>(index)].block;
}

const SpawnedBlockMap::Entry* SpawnedBlockMap::FindValue(const PuzzleBlock* block) const {
    for (const Entry& entry : _entries)
        if (entry.block == block)
            return &entry;
    return nullptr;
}

void SpawnedBlockMap::Set(GridPos pos, PuzzleBlock* block) {
    if (const int index = IndexOf(pos); index >= 0) {
        _entries[static_cast<std::size_t>(index)].block = block;
        return;
    }
    _entries.push_back({pos, block});
    // Keep the index at most half full so probes stay short.
    if (_entries.size() * 2 > _slots.size()) {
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
    if (ia < 0 || ib < 0)
        return;
    std::swap(_entries[static_cast<std::size_t>(ia)].block,
              _entries[static_cast<std::size_t>(ib)].block);
}

void SpawnedBlockMap::Clear() {
    _entries.clear();
    std::fill(_slots.begin(), _slots.end(), 0);
}

void SpawnedBlockMap::Reserve(std::size_t count) {
    _entries.reserve(count);
    std::size_t slots = kMinimumSlots;
    while (slots < count * 2)
        slots *= 2;
    if (slots > _slots.size())
        Rebuild(slots);
}

void SpawnedBlockMap::Rebuild(std::size_t minimumSlots) {
    std::size_t slots = std::max(kMinimumSlots, minimumSlots);
    while (slots < _entries.size() * 2)
        slots *= 2;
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
