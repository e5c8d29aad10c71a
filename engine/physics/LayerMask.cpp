/*
 * Keeps one table of layer names for the whole process and turns names into layer numbers and bit
 * masks. Lookups scan the table in order, and SetLayerName uses the same scan to keep a non-empty
 * name on one layer at most, so a name has a single answer.
 */
#include "engine/physics/LayerMask.h"

#include <array>

#include "engine/core/Log.h"

namespace engine {

namespace {

using NameTable = std::array<std::string, LayerMask::kLayerCount>;

NameTable BuiltInNames() {
    NameTable names;
    names[0] = "Default";
    names[1] = "TransparentFX";
    names[2] = "Ignore Raycast";
    names[4] = "Water";
    names[5] = "UI";
    return names;
}

// Built on first use, so the table is ready even for calls made while other statics are still
// being set up.
NameTable& Names() {
    static NameTable names = BuiltInNames();
    return names;
}

bool InRange(int layer) {
    return layer >= 0 && layer < LayerMask::kLayerCount;
}

}  // namespace

int LayerMask::NameToLayer(std::string_view name) {
    // Unnamed layers hold empty strings, so without this an empty name would match layer 3. It
    // also lets SetLayerName clear several layers without a clash.
    if (name.empty())
        return -1;
    const NameTable& names = Names();
    for (int i = 0; i < kLayerCount; ++i)
        if (names[static_cast<std::size_t>(i)] == name)
            return i;
    return -1;
}

std::string LayerMask::LayerToName(int layer) {
    return InRange(layer) ? Names()[static_cast<std::size_t>(layer)] : std::string();
}

int LayerMask::GetMaskOf(std::span<const std::string_view> names) {
    unsigned mask = 0;
    for (std::string_view name : names) {
        int layer = NameToLayer(name);
        if (layer < 0) {
            Log::Warning("LayerMask: no layer is named \"" + std::string(name) + "\"");
            continue;
        }
        // The shift is unsigned so that layer 31 can use the top bit; as an int that mask is
        // negative.
        mask |= 1u << layer;
    }
    return static_cast<int>(mask);
}

int LayerMask::MaskOf(int layer) {
    return InRange(layer) ? static_cast<int>(1u << layer) : 0;
}

void LayerMask::SetLayerName(int layer, std::string name) {
    if (!InRange(layer)) {
        Log::Error("LayerMask: cannot name layer " + std::to_string(layer) + " \"" + name +
                   "\": layers are 0 to 31");
        return;
    }
    int holder = NameToLayer(name);
    // Giving a layer the name it already has is allowed.
    if (holder >= 0 && holder != layer) {
        Log::Error("LayerMask: cannot name layer " + std::to_string(layer) + " \"" + name +
                   "\": layer " + std::to_string(holder) + " already has that name");
        return;
    }
    Names()[static_cast<std::size_t>(layer)] = std::move(name);
}

void LayerMask::ResetNames() {
    Names() = BuiltInNames();
}

}  // namespace engine
