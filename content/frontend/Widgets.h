// Building blocks of the front-end screens, laid out on a 1920 x 1080 reference canvas: rounded
// panels, chunky buttons with a caption, icon buttons, attribute bars, modal dialogs over a dimmed
// backdrop and the coin counter. Every element is anchored, so a screen keeps its layout at 1280 x
// 720 and 1920 x 1080 alike.
#pragma once

#include <functional>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Texture.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace content::widgets {

using eng::Color;
using eng::GameObject;
using eng::Vec2;

// A binding that calls into `target` through a weak handle, so a press that outlives the target
// reports a missing reference instead of reaching a dead object:
//   button->AddListener("MainMenuHandler.PlayButtonClicked", On(menu, [](auto& m) { m.PlayButtonClicked();
//   }));
template <class T, class F>
std::function<void()> On(T* target, F f) {
    return [ref = eng::Ref<T>(target), f] { f(*ref); };
}

// The palette of the screens.
namespace colors {
Color Ink();       // dark text and outlines
Color Play();      // green: go on
Color Action();    // orange: buy, claim
Color Info();      // blue: settings, neutral
Color Danger();    // red: never, close
Color Gold();      // coins and prices
Color PanelTop();  // dialog panels
Color PanelBottom();
Color PanelBorder();
}  // namespace colors

// Where an element sits in its parent: `anchor` a point of the parent (0..1 each way, 0,0 bottom
// left), `pos` the offset of the element's pivot from it, `size` its size.
struct Box {
    Vec2 anchor{0.5f, 0.5f};
    Vec2 pos{0.f, 0.f};
    Vec2 size{100.f, 100.f};
    Vec2 pivot{0.5f, 0.5f};
};
Box At(float ax, float ay, float x, float y, float w, float h);

// A top-level canvas (reference 1920 x 1080) filling the screen.
GameObject* Canvas(GameObject* parent, const std::string& name, int sortOrder = 0);
// The canvas above `obj` (or `obj` itself) keeps at least `room` canvas pixels, whatever UI scale is
// picked: a screen's controls then all stay in the window.
void NeedRoom(GameObject* obj, Vec2 room);
// A plain element; with no box it fills its parent.
GameObject* Node(GameObject* parent, const std::string& name);
GameObject* Node(GameObject* parent, const std::string& name, const Box& box);
eng::RectTransform* Place(GameObject* obj, const Box& box);

eng::Image* Picture(GameObject* parent, const std::string& name, eng::TexturePtr sprite, const Box& box,
                    Color color = Color::White());
// A picture filling its parent (backgrounds, fades).
eng::Image* FullPicture(GameObject* parent, const std::string& name, eng::TexturePtr sprite,
                        Color color = Color::White());
GameObject* Panel(GameObject* parent, const std::string& name, const Box& box, int radius = 36,
                  Color top = colors::PanelTop(), Color bottom = colors::PanelBottom(),
                  Color border = colors::PanelBorder());

struct TextStyle {
    int size = 40;
    Color color = Color::White();
    eng::TextAnchor align = eng::TextAnchor::MiddleCenter;
    bool bold = true;
    bool shadow = true;
};
eng::Text* Label(GameObject* parent, const std::string& name, const std::string& text, const Box& box,
                 TextStyle style = {});

// A button whose click runs `fn` under the binding label `binding` ("Class.Operation"); with no
// `fn` it has no click binding (for buttons bound to pointer down and up).
eng::Button* TextButton(GameObject* parent, const std::string& name, const std::string& caption,
                        const Box& box, Color color, const std::string& binding, std::function<void()> fn,
                        int fontSize = 44);
// A round button showing `icon` (with an optional caption under it inside the face).
eng::Button* IconButton(GameObject* parent, const std::string& name, eng::TexturePtr icon, const Box& box,
                        Color color, const std::string& binding, std::function<void()> fn,
                        const std::string& caption = "");

// A labelled attribute bar: returns the fill image (horizontal fill from the left).
eng::Image* Bar(GameObject* parent, const std::string& name, const std::string& caption, const Box& box,
                Color color);

// A modal dialog: `root` covers the screen with a dim backdrop that takes every press, `panel` sits
// in the middle under a title ribbon. The root starts inactive.
struct Dialog {
    GameObject* root = nullptr;
    GameObject* panel = nullptr;
};
Dialog MakeDialog(GameObject* parent, const std::string& name, const std::string& title, Vec2 size,
                  Color ribbon = colors::Action());

// The coin balance pill: a coin and the balance, kept current by a CoinCounter. Returns its text.
eng::Text* CoinPill(GameObject* parent, const std::string& name, const Box& box, bool withCounter = true);

// A button's attention pulse between rest size (0.8) and a little larger, played by the tutorial.
void AddAttentionPulse(GameObject* button);

}  // namespace content::widgets
