#pragma once
// A material: how a renderer's surface looks. It names a texture ("_MainTex"), a tint
// ("_Color", white by default), a blend mode, and any further named colours and floats
// the game wants to keep with it. Materials are shared: every renderer that holds the
// same MaterialPtr changes when it changes. A per-object look belongs in a
// MaterialPropertyBlock instead (see Renderer::SetPropertyBlock).
//
// Materials are assets: RenderAssets::GetMaterial("mat_block_meadow_caves") loads
// materials/<name>.json (see RenderAssets.h for the format).

#include <memory>
#include <string>
#include <string_view>

#include "engine/render/ShaderProperties.h"

namespace engine {

enum class BlendMode {
    Opaque,       // replaces what is behind; alpha ignored (fastest in software)
    Transparent,  // straight alpha blending
    Additive,     // adds light (sparks, glows)
};

class Material {
  public:
    explicit Material(std::string name) : name_(std::move(name)) {}

    const std::string& Name() const { return name_; }

    // The tint ("_Color") and texture ("_MainTex") the renderer uses.
    Color MainColor() const { return color_; }
    void SetMainColor(Color color);
    const TexturePtr& MainTexture() const { return texture_; }
    void SetMainTexture(TexturePtr texture);

    BlendMode Blend() const { return blend_; }
    void SetBlend(BlendMode blend) { blend_ = blend; }

    // Any named value; "_Color" and "_MainTex" are the two above.
    void SetColor(std::string_view name, Color value);
    void SetFloat(std::string_view name, float value) { properties_.SetFloat(name, value); }
    void SetTexture(std::string_view name, TexturePtr value);
    // The value, or white / 0 / null when the material has none of that name and kind.
    Color GetColor(std::string_view name) const;
    float GetFloat(std::string_view name) const;
    TexturePtr GetTexture(std::string_view name) const;
    bool HasProperty(std::string_view name) const;

    // A copy under another name (a renderer's own material).
    std::shared_ptr<Material> Clone(std::string name) const;

    bool IsPlaceholder() const { return placeholder_; }
    void MarkPlaceholder() { placeholder_ = true; }

  private:
    std::string name_;
    Color color_ = Color::White();
    TexturePtr texture_;
    BlendMode blend_ = BlendMode::Transparent;
    ShaderProperties properties_;
    bool placeholder_ = false;
};

using MaterialPtr = std::shared_ptr<Material>;

// Per-object overrides of a shared material's values, as a renderer holds them: set one
// on a renderer and only that renderer changes. "_Color" and "_MainTex" replace the
// material's tint and texture; other values are kept for the game to read back.
class MaterialPropertyBlock {
  public:
    void SetColor(std::string_view name, Color value);
    void SetFloat(std::string_view name, float value) { properties_.SetFloat(name, value); }
    void SetTexture(std::string_view name, TexturePtr value);
    // The value, or white / 0 / null when the block has none of that name and kind.
    Color GetColor(std::string_view name) const;
    float GetFloat(std::string_view name) const;
    TexturePtr GetTexture(std::string_view name) const;
    bool HasProperty(std::string_view name) const { return properties_.Has(name); }
    bool IsEmpty() const { return properties_.Empty(); }
    void Clear();

    // What the renderer reads each frame, without a name lookup.
    const std::optional<Color>& ColorOverride() const { return color_; }
    const TexturePtr& TextureOverride() const { return texture_; }

  private:
    ShaderProperties properties_;
    std::optional<Color> color_;
    TexturePtr texture_;
};

}  // namespace engine
