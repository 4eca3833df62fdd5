// Draws one mesh with one material per sub-mesh. The mesh is shared; its transform is the object's.
#pragma once

#include "engine/render/Renderer.h"

namespace eng {

class MeshRenderer : public Renderer {
  public:
    MeshPtr mesh;

    MeshRenderer() = default;
    explicit MeshRenderer(MeshPtr m, MaterialPtr mat = nullptr) : mesh(std::move(m)) {
        if (mat) sharedMaterials.push_back(std::move(mat));
    }

    Kind kind() const override { return Kind::Mesh; }
    Mesh::Bounds bounds() const override;
};

// The renderer of characters' figures. Nothing is skinned here: the figure is drawn as a mesh
// renderer; the separate type lets game code look up "the skinned-mesh renderer" of a figure.
class SkinnedMeshRenderer : public MeshRenderer {
  public:
    using MeshRenderer::MeshRenderer;
    Kind kind() const override { return Kind::SkinnedMesh; }
};

}  // namespace eng
