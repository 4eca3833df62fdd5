/*
 * Routes slot names to a material's data: a few well-known names reach the public fields, and
 * other names go to one map per value type. A setter and its getter must test the same names, or a
 * value would be written in one place and read from another. Each setter ends in Touch(), so the
 * revision moves even when the value is the same.
 */
#include "engine/render/Material.h"

namespace eng {

MaterialPtr Material::Clone() const {
    auto m = std::make_shared<Material>(*this);
    // The clone counts its own changes from 0, so its revision says nothing about the source's.
    m->revision_ = 0;
    return m;
}

void Material::SetColor(const std::string& slot, Color value) {
    if (slot == "_Color")
        color = value;
    else if (slot == "_EmissionColor")
        emissionColor = value;
    else
        colors_[slot] = value;
    Touch();
}

Color Material::GetColor(const std::string& slot) const {
    if (slot == "_Color") return color;
    if (slot == "_EmissionColor") return emissionColor;
    auto it = colors_.find(slot);
    return it == colors_.end() ? Color::White() : it->second;
}

void Material::SetTexture(const std::string& slot, TexturePtr texture) {
    if (slot == "_MainTex")
        mainTexture = std::move(texture);
    else
        textures_[slot] = std::move(texture);
    Touch();
}

TexturePtr Material::GetTexture(const std::string& slot) const {
    if (slot == "_MainTex") return mainTexture;
    auto it = textures_.find(slot);
    return it == textures_.end() ? nullptr : it->second;
}

void Material::SetFloat(const std::string& slot, float value) {
    // Two names share the smoothness field, so setting "_Glossiness" also changes what
    // "_Smoothness" reads.
    if (slot == "_Metallic")
        metallic = value;
    else if (slot == "_Glossiness" || slot == "_Smoothness")
        smoothness = value;
    else
        floats_[slot] = value;
    Touch();
}

float Material::GetFloat(const std::string& slot) const {
    if (slot == "_Metallic") return metallic;
    if (slot == "_Glossiness" || slot == "_Smoothness") return smoothness;
    auto it = floats_.find(slot);
    return it == floats_.end() ? 0.f : it->second;
}

bool Material::HasProperty(const std::string& slot) const {
    static const char* builtIn[] = {"_Color",    "_MainTex",    "_EmissionColor",
                                    "_Metallic", "_Glossiness", "_Smoothness"};
    for (const char* b : builtIn)
        if (slot == b) return true;
    // A slot counts once it was set, even to an empty texture.
    return colors_.count(slot) || textures_.count(slot) || floats_.count(slot);
}

}  // namespace eng
