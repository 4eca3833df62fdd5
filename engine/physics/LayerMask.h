// Named layers (0..31) and the bit masks built from them. The names are project settings: content
// fills the table at start-up, and casts and the collision matrix work on the layer numbers.
#pragma once

#include <string>

namespace eng {

struct LayerMask {
    static constexpr int kLayerCount = 32;
    // The built-in layers' numbers; ResetNames gives them their names.
    static constexpr int kDefault = 0;
    static constexpr int kTransparentFX = 1;
    static constexpr int kIgnoreRaycast = 2;  // no cast stops on it unless its mask names it
    static constexpr int kWater = 4;
    static constexpr int kUI = 5;

    int value = 0;

    constexpr LayerMask() = default;
    constexpr LayerMask(int v) : value(v) {}
    constexpr operator int() const { return value; }

    // -1 when no layer has this name.
    static int NameToLayer(const std::string& name);
    // "" for a layer without a name or out of range.
    static std::string LayerToName(int layer);
    // Names a layer (content). An empty name clears it. Out-of-range layers are ignored.
    static void SetLayerName(int layer, const std::string& name);
    // Restores the built-in names: 0 "Default", 1 "TransparentFX", 2 "Ignore Raycast", 4 "Water", 5 "UI".
    static void ResetNames();

    // The mask of the named layers; unknown names add nothing.
    template <class... S>
    static int GetMask(const S&... names) {
        int mask = 0;
        ((mask |= BitOf(NameToLayer(names))), ...);
        return mask;
    }

  private:
    static int BitOf(int layer) { return layer < 0 ? 0 : static_cast<int>(1u << layer); }
};

}  // namespace eng
