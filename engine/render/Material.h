// Surface settings shared by every renderer that holds the same material (changing the shared
// material changes them all): colour, main texture, named colour/texture/float slots as shaders
// name them ("_Color", "_MainTex", "_EmissionColor"), and the flags the renderer's shaders need.
#pragma once

#include <map>
#include <memory>
#include <string>

#include "engine/core/Math.h"
#include "engine/core/Texture.h"

namespace eng {

class Material;
using MaterialPtr = std::shared_ptr<Material>;

class Material {
  public:
    std::string name;
    Color color = Color::White();  // "_Color"
    TexturePtr mainTexture;        // "_MainTex"; none draws the colour alone
    Vec2 mainTextureScale{1.f, 1.f};
    Vec2 mainTextureOffset{0.f, 0.f};
    Color emissionColor = Color::Black();  // "_EmissionColor"; black is no emission
    // How much the surface glows through the bloom of the better GRAPHICS levels: 0 none (a
    // material with an emission glows by its emission anyway), 1 its full colour. Effects (fire,
    // muzzle flashes, trails, beacons) set it to make their particles, ribbons or meshes shine.
    float glow = 0.f;
    float metallic = 0.f;      // "_Metallic", 0..1
    float smoothness = 0.5f;   // "_Glossiness" / "_Smoothness", 0..1
    bool transparent = false;  // alpha blended, drawn after opaque geometry
    bool unlit = false;        // ignores lights and fog shading
    bool doubleSided = false;
    int renderQueue = 2000;  // lower draws first; transparent ones use 3000

    Material() = default;
    explicit Material(std::string n, Color c = Color::White()) : name(std::move(n)), color(c) {}

    static MaterialPtr Create(std::string name, Color color = Color::White()) {
        return std::make_shared<Material>(std::move(name), color);
    }
    // An independent copy (a renderer's own instance of a shared material).
    MaterialPtr Clone() const;

    // Named slots. The well-known names map onto the fields above; any other name is kept as it is
    // for shaders that read it.
    void SetColor(const std::string& slot, Color value);
    Color GetColor(const std::string& slot) const;  // white when the slot was never set
    void SetTexture(const std::string& slot, TexturePtr texture);
    TexturePtr GetTexture(const std::string& slot) const;  // empty when unset
    void SetFloat(const std::string& slot, float value);
    float GetFloat(const std::string& slot) const;  // 0 when unset
    bool HasProperty(const std::string& slot) const;
    const std::map<std::string, Color>& extraColors() const { return colors_; }
    const std::map<std::string, TexturePtr>& extraTextures() const { return textures_; }
    const std::map<std::string, float>& extraFloats() const { return floats_; }

    // Bumped by every change, so a renderer can tell that its cached copy of the settings is stale.
    uint64_t revision() const { return revision_; }
    void Touch() { ++revision_; }

  private:
    std::map<std::string, Color> colors_;
    std::map<std::string, TexturePtr> textures_;
    std::map<std::string, float> floats_;
    uint64_t revision_ = 0;
};

}  // namespace eng
