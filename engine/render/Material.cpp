/*
 * Keeps the main colour and texture twice, in the table of named values and in members that can be
 * read without a lookup. The setters by name pick out the two special names so that both copies
 * change together. Getters turn a missing value into white, 0 or null.
 */
#include "engine/render/Material.h"

namespace engine {

void Material::SetMainColor(Color color) {
    color_ = color;
    properties_.SetColor(kColorProperty, color);
}

void Material::SetMainTexture(TexturePtr texture) {
    // Copied before the next line moves the pointer away.
    texture_ = texture;
    properties_.SetTexture(kMainTextureProperty, std::move(texture));
}

void Material::SetColor(std::string_view name, Color value) {
    if (name == kColorProperty)
        SetMainColor(value);
    else
        properties_.SetColor(name, value);
}

void Material::SetTexture(std::string_view name, TexturePtr value) {
    if (name == kMainTextureProperty)
        SetMainTexture(std::move(value));
    else
        properties_.SetTexture(name, std::move(value));
}

Color Material::GetColor(std::string_view name) const {
    if (name == kColorProperty)
        return color_;
    return properties_.FindColor(name).value_or(Color::White());
}

float Material::GetFloat(std::string_view name) const {
    return properties_.FindFloat(name).value_or(0.0f);
}

TexturePtr Material::GetTexture(std::string_view name) const {
    if (name == kMainTextureProperty)
        return texture_;
    return properties_.FindTexture(name).value_or(nullptr);
}

// The two main names count as present even when nobody has set them.
bool Material::HasProperty(std::string_view name) const {
    return name == kColorProperty || name == kMainTextureProperty || properties_.Has(name);
}

// The texture pointer is copied, so both materials show the same texture object; the placeholder
// mark is carried over too.
std::shared_ptr<Material> Material::Clone(std::string name) const {
    auto copy = std::make_shared<Material>(*this);
    copy->name_ = std::move(name);
    return copy;
}

void MaterialPropertyBlock::SetColor(std::string_view name, Color value) {
    properties_.SetColor(name, value);
    // Filled only by a set, so an empty optional means that the block has no tint of its own,
    // which white could not express.
    if (name == kColorProperty)
        color_ = value;
}

void MaterialPropertyBlock::SetTexture(std::string_view name, TexturePtr value) {
    if (name == kMainTextureProperty)
        texture_ = value;
    properties_.SetTexture(name, std::move(value));
}

Color MaterialPropertyBlock::GetColor(std::string_view name) const {
    return properties_.FindColor(name).value_or(Color::White());
}

float MaterialPropertyBlock::GetFloat(std::string_view name) const {
    return properties_.FindFloat(name).value_or(0.0f);
}

TexturePtr MaterialPropertyBlock::GetTexture(std::string_view name) const {
    return properties_.FindTexture(name).value_or(nullptr);
}

// The members must go with the table, or ColorOverride and TextureOverride would still report the
// old look.
void MaterialPropertyBlock::Clear() {
    properties_.Clear();
    color_.reset();
    texture_.reset();
}

}  // namespace engine
