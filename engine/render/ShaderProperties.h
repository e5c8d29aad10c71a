#pragma once
// Named colour, float and texture values: what a material holds and what a property
// block overrides. Names follow the usual shader convention ("_Color", "_MainTex");
// the renderer reads "_Color" (a tint multiplied into every vertex) and "_MainTex" (the
// texture sampled), and keeps every other value for the game to read back.

#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/Texture.h"

namespace engine {

inline constexpr std::string_view kColorProperty = "_Color";
inline constexpr std::string_view kMainTextureProperty = "_MainTex";

class ShaderProperties {
  public:
    void SetColor(std::string_view name, Color value) { Set(name, value); }
    void SetFloat(std::string_view name, float value) { Set(name, value); }
    void SetTexture(std::string_view name, TexturePtr value) { Set(name, std::move(value)); }

    std::optional<Color> FindColor(std::string_view name) const { return Find<Color>(name); }
    std::optional<float> FindFloat(std::string_view name) const { return Find<float>(name); }
    std::optional<TexturePtr> FindTexture(std::string_view name) const {
        return Find<TexturePtr>(name);
    }
    bool Has(std::string_view name) const { return Slot(name) != nullptr; }
    bool Empty() const { return entries_.empty(); }
    void Clear() { entries_.clear(); }

  private:
    using Value = std::variant<Color, float, TexturePtr>;
    struct Entry {
        std::string name;
        Value value;
    };

    const Entry* Slot(std::string_view name) const {
        for (const Entry& e : entries_)
            if (e.name == name)
                return &e;
        return nullptr;
    }
    void Set(std::string_view name, Value value) {
        for (Entry& e : entries_)
            if (e.name == name) {
                e.value = std::move(value);
                return;
            }
        entries_.push_back({std::string(name), std::move(value)});
    }
    template <class T>
    std::optional<T> Find(std::string_view name) const {
        const Entry* e = Slot(name);
        if (!e)
            return std::nullopt;
        if (const T* v = std::get_if<T>(&e->value))
            return *v;
        return std::nullopt;
    }

    std::vector<Entry> entries_;
};

}  // namespace engine
