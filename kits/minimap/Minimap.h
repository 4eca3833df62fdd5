// The HUD's minimap: a north-up picture of the city, drawn once from above by ray casts, with an
// arrow for the followed object over a cone of where the view looks, one for each nearby object carrying a
// blip tag ("Enemy") and one of its own colour for each active MapMarker (where to go next), held at the edge
// when it lies beyond it.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Texture.h"
#include "engine/ui/Image.h"

namespace kits {

class Minimap : public eng::Behaviour {
  public:
    // What the player controls now; when empty, the active object tagged "Player".
    eng::Ref<eng::GameObject> target;
    // The world area the map shows (x and z, metres).
    eng::Vec2 worldMin{-140.f, -140.f};
    eng::Vec2 worldMax{140.f, 140.f};
    int resolution = 128;
    float margin = 12.f;  // canvas pixels between the panel's edge and the picture
    std::vector<std::string> blipTags{"Enemy"};
    int maxBlips = 24;
    int maxMarkers = 4;
    eng::Color roadColor{0.22f, 0.23f, 0.26f, 0.95f};
    eng::Color groundColor{0.48f, 0.50f, 0.46f, 0.9f};
    eng::Color buildingColor{0.80f, 0.80f, 0.76f, 0.95f};
    eng::Color playerColor{0.25f, 0.85f, 1.f, 1.f};
    eng::Color blipColor{1.f, 0.25f, 0.2f, 1.f};

    void OnEnable() override;
    void LateUpdate() override;

    // Canvas-pixel offset from the picture's centre for a world point (tests and blips).
    eng::Vec2 MapOffset(eng::Vec3 world) const;
    const eng::GameObject* playerBlip() const { return playerBlip_.get(); }
    const eng::GameObject* viewCone() const { return viewCone_.get(); }
    int visibleBlips() const;
    // The marker blips shown now, in the markers' order.
    std::vector<const eng::GameObject*> markerBlips() const;

  private:
    void Build();
    eng::GameObject* FollowTarget() const;

    eng::Ref<eng::Image> picture_;
    eng::Ref<eng::GameObject> playerBlip_;
    eng::Ref<eng::GameObject> viewCone_;
    std::vector<eng::Ref<eng::GameObject>> blips_;
    std::vector<eng::Ref<eng::GameObject>> markerBlips_;
    eng::Vec2 pictureSize_{0.f};
};

// The top-down picture of whatever colliders stand in the area: roads (ground below kerb height),
// raised ground and buildings, one pixel per cast. Made once per area and resolution in a run.
std::shared_ptr<eng::Texture> RasterizeFromAbove(eng::Vec2 worldMin, eng::Vec2 worldMax, int resolution,
                                                 eng::Color road, eng::Color ground, eng::Color building);

}  // namespace kits
