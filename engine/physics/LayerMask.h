#pragma once
// Physics layers by name. Every object sits on one layer (GameObject::Layer, 0 to 31);
// a mask is a set of layers as bits (bit n = layer n), the way the queries and the
// collision matrix (Physics::IgnoreLayerCollision) take them.
//
// The names are the project's table, not scene state: layers 0, 1, 2, 4 and 5 carry
// the built-in names "Default", "TransparentFX", "Ignore Raycast", "Water" and "UI";
// the game names its own layers (SetLayerName) before it looks them up. The table is
// process-wide and outlives engine restarts; ResetNames() brings back the built-ins.
//
//   LayerMask::SetLayerName(8, "Block");
//   int blocks = LayerMask::GetMask("Block");      // 1 << 8
//   int layer = LayerMask::NameToLayer("Star");    // -1 when no layer has that name
//
// Main thread only.

#include <span>
#include <string>
#include <string_view>

namespace engine {

class LayerMask {
  public:
    static constexpr int kLayerCount = 32;
    static constexpr int kEverything = -1;
    static constexpr int kNothing = 0;

    // The layer of that name, or -1.
    static int NameToLayer(std::string_view name);
    // The name of a layer; empty for unnamed layers and indices outside 0 to 31.
    static std::string LayerToName(int layer);
    // The mask of the named layers. A name no layer carries is left out with a warning
    // naming it (a typo would otherwise silently match nothing).
    template <class... Names>
    static int GetMask(const Names&... names) {
        const std::string_view list[] = {std::string_view(names)...};
        return GetMaskOf(list);
    }
    static int GetMaskOf(std::span<const std::string_view> names);
    // The mask that holds just this layer; 0 outside 0 to 31.
    static int MaskOf(int layer);

    // Names a layer (an empty name clears it). Refused with an error naming both when
    // the index is outside 0 to 31 or another layer already has that name.
    static void SetLayerName(int layer, std::string name);
    static void ResetNames();
};

}  // namespace engine
