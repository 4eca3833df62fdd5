// Layout, draw order, hit testing and pointer dispatch over every canvas of the current scene.
// Screen coordinates are pixels from the top-left corner, y down (as the window reports them);
// UI rectangles are canvas pixels from the bottom-left, y up.
#pragma once

#include <functional>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/PointerHandler.h"
#include "engine/ui/RectTransform.h"

namespace eng {

class Button;
class Slider;

// One active UI object as the renderer sees it.
struct UiElement {
    GameObject* object = nullptr;
    Canvas* canvas = nullptr;  // the top-level canvas it belongs to
    Rect rect;                 // canvas pixels, y up, scales applied
    Rect screenRect;           // screen pixels, top-left origin, y down
    float scaleFactor = 1.f;   // screen pixels per canvas pixel
    float alpha = 1.f;         // product of the CanvasGroups above it
    bool interactable = true;  // no CanvasGroup above it locks it
    bool blocksRaycasts = true;
    int depth = 0;  // 0 for the canvas object
};

struct UiHit {
    Behaviour* handler = nullptr;       // the component that takes the press
    PointerHandler* pointer = nullptr;  // the same component, as a pointer handler
    GameObject* graphic = nullptr;      // the object whose graphic was hit
    UiElement element;                  // the handler's element
    Button* button() const;
    Slider* slider() const;
    explicit operator bool() const { return handler != nullptr; }
};

class UiSystem {
  public:
    // The screen size layout uses when none is given (the app sets it on every resize; headless
    // runs keep the reference 1920 x 1080).
    static void SetScreenSize(float width, float height);
    static Vec2 screenSize();

    // Top-level canvases of the current scene that are active, in draw order.
    static std::vector<Canvas*> Canvases();
    // Every active UI object in draw order: canvases by sortOrder, then parents before children and
    // earlier siblings before later ones (later ones draw on top).
    static void Walk(float screenW, float screenH, const std::function<void(const UiElement&)>& visit);
    static void Walk(const std::function<void(const UiElement&)>& visit);

    // The handler of the topmost raycast-target graphic under the point, or an empty hit when the
    // point is over nothing or over a graphic without a handler (a panel that blocks what is below).
    static UiHit HitTest(float screenX, float screenY, float screenW, float screenH);

    // The element of one object (rectangles for the screen size set), false when it is not under an
    // active canvas.
    static bool ElementOf(const GameObject* obj, UiElement& out);

    // Pointer dispatch for the app: the press is hit-tested now, against what is on screen, and
    // delivered in the UI step of the next frame. Ids tell touches apart.
    static void PointerDown(int pointerId, float screenX, float screenY);
    static void PointerMove(int pointerId, float screenX, float screenY);
    static void PointerUp(int pointerId, float screenX, float screenY);
    // Lifts every pointer (focus lost, the app paused).
    static void CancelPointers();
    // Forgets pointers, the screen size and the UI scale (tests).
    static void Reset();
};

}  // namespace eng
