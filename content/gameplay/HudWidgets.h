// Small builders for the game's on-screen look: panels, round buttons with an icon text, labelled
// bars and dialogs over a dimmed backdrop. Positions are canvas pixels of a 1920 x 1080 reference
// canvas; every widget is placed by an anchor on its parent (0..1 each way, y up) and an offset of its
// centre from that anchor, so a control anchored to a corner stays in that corner on any screen.
#pragma once

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Texture.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace content::ui {

// The palette every screen shares.
namespace colors {
inline constexpr eng::Color kPanel{0.06f, 0.08f, 0.12f, 0.78f};
inline constexpr eng::Color kPanelSolid{0.09f, 0.11f, 0.16f, 0.96f};
inline constexpr eng::Color kBackdrop{0.f, 0.f, 0.f, 0.62f};
inline constexpr eng::Color kText{0.95f, 0.96f, 0.98f, 1.f};
inline constexpr eng::Color kTextDim{0.72f, 0.76f, 0.82f, 1.f};
inline constexpr eng::Color kAccent{1.f, 0.62f, 0.1f, 1.f};
inline constexpr eng::Color kAction{0.16f, 0.2f, 0.28f, 0.82f};
inline constexpr eng::Color kFire{0.86f, 0.2f, 0.16f, 0.9f};
inline constexpr eng::Color kGo{0.16f, 0.62f, 0.3f, 0.95f};
inline constexpr eng::Color kBarBack{0.f, 0.f, 0.f, 0.55f};
}  // namespace colors

// The anchors the HUD's screens place their widgets by.
namespace anchors {
inline constexpr eng::Vec2 kTopLeft{0.f, 1.f};
inline constexpr eng::Vec2 kTopRight{1.f, 1.f};
inline constexpr eng::Vec2 kTopCentre{0.5f, 1.f};
inline constexpr eng::Vec2 kBottomLeft{0.f, 0.f};
inline constexpr eng::Vec2 kBottomRight{1.f, 0.f};
inline constexpr eng::Vec2 kCentre{0.5f, 0.5f};
}  // namespace anchors

// A filled disc with a soft edge; tinted by the image colour, shared by every round widget.
eng::TexturePtr Disc();

// An empty UI node filling its parent.
eng::GameObject* Node(eng::GameObject* parent, const std::string& name);
// Places `o`: its centre `offset` canvas pixels from the point `anchor` of its parent, `size` big.
eng::RectTransform* Place(eng::GameObject* o, eng::Vec2 anchor, eng::Vec2 offset, eng::Vec2 size);
// Stretches `o` over its whole parent.
eng::RectTransform* Fill(eng::GameObject* o);

// A flat rectangle. Panels do not take presses unless `blocksPresses` (a backdrop under a dialog).
eng::Image* Panel(eng::GameObject* parent, const std::string& name, eng::Vec2 anchor, eng::Vec2 offset,
                  eng::Vec2 size, eng::Color color, bool blocksPresses = false);
eng::Text* Label(eng::GameObject* parent, const std::string& name, const std::string& text, eng::Vec2 anchor,
                 eng::Vec2 offset, eng::Vec2 size, int fontSize,
                 eng::TextAnchor align = eng::TextAnchor::MiddleCenter, eng::Color color = colors::kText,
                 bool bold = false);

// A round button of `diameter` with an icon text and a small caption under it (empty: none).
eng::Button* RoundButton(eng::GameObject* parent, const std::string& name, const std::string& icon,
                         const std::string& caption, eng::Vec2 anchor, eng::Vec2 offset, float diameter,
                         eng::Color color = colors::kAction);
// A rectangular button with a centred text, as dialogs use.
eng::Button* TextButton(eng::GameObject* parent, const std::string& name, const std::string& text,
                        eng::Vec2 anchor, eng::Vec2 offset, eng::Vec2 size, eng::Color color = colors::kGo);

// A horizontal bar with a caption on its left; the returned image is the fill (fill amount 1 = full).
struct Bar {
    eng::GameObject* root = nullptr;
    eng::Image* fill = nullptr;
};
Bar MakeBar(eng::GameObject* parent, const std::string& name, const std::string& caption, eng::Vec2 anchor,
            eng::Vec2 offset, eng::Vec2 size, eng::Color fillColor);

// A dialog: a full-screen dimmed backdrop that swallows presses, a centred panel and its title.
// The dialog starts inactive.
struct Dialog {
    eng::GameObject* root = nullptr;
    eng::GameObject* panel = nullptr;
    eng::Text* title = nullptr;
};
Dialog MakeDialog(eng::GameObject* parent, const std::string& name, const std::string& title,
                  eng::Vec2 panelSize);

}  // namespace content::ui
