// Base of everything drawn from the scene: mesh, line and trail renderers. Holds the materials and
// shadow flags; switching a renderer off (SetEnabled(false)) hides it. All() lists the renderers the
// drawing front end should consider this frame.
#pragma once

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/Registry.h"

namespace eng {

class Renderer : public Behaviour {
  public:
    enum class Kind { Mesh, SkinnedMesh, Line, Trail };

    std::vector<MaterialPtr> sharedMaterials;
    bool castShadows = true;
    bool receiveShadows = true;

    virtual Kind kind() const = 0;

    MaterialPtr sharedMaterial() const { return sharedMaterials.empty() ? nullptr : sharedMaterials[0]; }
    void SetSharedMaterial(MaterialPtr m);
    // This renderer's own copy of its first material, made on first use; changing it leaves every
    // other renderer alone. Empty when the renderer has no material.
    MaterialPtr material();
    void SetMaterial(MaterialPtr m) { SetSharedMaterial(std::move(m)); }

    // World-space bounds of what the renderer draws (culling, tests).
    virtual Mesh::Bounds bounds() const;
    // Enabled, on an object active in the hierarchy: what All() lists.
    bool isVisible() const { return isActiveAndEnabled(); }

    // Active and enabled renderers in the order they were enabled.
    static const std::vector<Renderer*>& All();

    void OnEnable() override { listing_.Join(this); }
    void OnDisable() override { listing_.Leave(); }

  private:
    // Set once material() made this renderer's own copy; a clone (Instantiate) makes its own again.
    struct Instanced {
        bool value = false;
        Instanced() = default;
        Instanced(const Instanced&) {}
        Instanced& operator=(const Instanced&) { return *this; }
    };
    detail::Listing<Renderer> listing_;
    Instanced instanced_;
};

}  // namespace eng
