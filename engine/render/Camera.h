// A view into the scene: perspective (or orthographic) projection from the object's transform,
// looking along its forward (+Z) axis. The front end draws Camera::RenderOrder(); Top() is the one
// whose view fills the screen, main() the camera tagged "MainCamera".
#pragma once

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/render/Registry.h"

namespace eng {

class Camera : public Behaviour {
  public:
    enum class ClearFlags { Skybox, SolidColor, Depth, Nothing };
    struct Rect {
        float x = 0.f, y = 0.f, width = 1.f, height = 1.f;  // normalised, origin bottom left
    };
    struct Ray {
        Vec3 origin{0.f};
        Vec3 direction{0.f, 0.f, 1.f};  // unit length
        Vec3 GetPoint(float distance) const { return origin + direction * distance; }
    };

    float fieldOfView = 60.f;  // vertical, degrees
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000.f;
    float depth = 0.f;  // cameras draw in increasing depth; the highest one is on top
    bool orthographic = false;
    float orthographicSize = 5.f;  // half the view height in world units
    ClearFlags clearFlags = ClearFlags::Skybox;
    Color backgroundColor{0.19f, 0.3f, 0.47f, 1.f};
    Rect rect;
    int cullingMask = ~0;  // layers drawn by this camera (bit n = layer n)
    // A small turn on top of the transform's rotation in what the camera shows (a hit's shake): it
    // leaves the transform alone, so whatever moves the camera and reads its pose is not disturbed.
    Quat viewShake{1.f, 0.f, 0.f, 0.f};

    // Size of the whole screen in pixels; the app sets it when the window changes.
    static void SetScreenSize(int width, int height);
    static int screenWidth();
    static int screenHeight();

    // Pixel size of this camera's viewport.
    float pixelWidth() const;
    float pixelHeight() const;
    float aspect() const;

    // World to the GL view space (looks down -Z), and the GL projection (clip z in -1..1).
    Mat4 worldToCameraMatrix() const;
    Mat4 projectionMatrix() const;
    Mat4 viewProjectionMatrix() const { return projectionMatrix() * worldToCameraMatrix(); }

    // x, y in pixels from the bottom left of the screen; z = distance in front of the camera along
    // its forward axis (negative behind it).
    Vec3 WorldToScreenPoint(Vec3 world) const;
    // x, y in 0..1 over this camera's viewport; z as above.
    Vec3 WorldToViewportPoint(Vec3 world) const;
    // The inverse of WorldToScreenPoint for a point `screen.z` in front of the camera.
    Vec3 ScreenToWorldPoint(Vec3 screen) const;
    // The ray from the camera through a pixel (starting on the near plane).
    Ray ScreenPointToRay(Vec2 screen) const;
    Ray ViewportPointToRay(Vec2 viewport) const;

    // The enabled camera on an active object tagged "MainCamera" (the first one enabled), or none.
    static Camera* main();
    // The enabled active camera with the highest depth; among equal depths the one enabled last.
    static Camera* Top();
    // Enabled active cameras by increasing depth (equal depths in the order they were enabled).
    static std::vector<Camera*> RenderOrder();
    static const std::vector<Camera*>& allCameras();
    static int allCamerasCount() { return static_cast<int>(allCameras().size()); }

    void OnEnable() override { listing_.Join(this); }
    void OnDisable() override { listing_.Leave(); }

  private:
    detail::Listing<Camera> listing_;
};

}  // namespace eng
