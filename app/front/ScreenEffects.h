// The screen effects cameras ask for through their post-processing profile, drawn over the scene
// before the UI: the boost's colour fringing (red and blue pulled apart towards the edges, with a
// rush of blur and shade at the rim). Costs nothing while no camera asks for it.
#pragma once

#include <string>

#include "app/front/Gl.h"

namespace front {

// The vertex shader of every full-screen pass (no vertex buffer: draw three vertices).
extern const char* const kFullScreenVertex;

class ScreenEffects {
  public:
    ScreenEffects() = default;
    ~ScreenEffects();
    ScreenEffects(const ScreenEffects&) = delete;
    ScreenEffects& operator=(const ScreenEffects&) = delete;

    bool Init(std::string& error);
    // Reworks the bound framebuffer's `width` x `height` pixels as the drawn cameras ask.
    void Apply(int width, int height);
    // The fringing strength the drawn cameras ask for now, 0..1 (0: none).
    static float FringeWanted();

  private:
    bool FringeReady();

    gl::Program fringe_;
    bool fringeFailed_ = false;  // its program would not build: the effect stays off
    gl::Texture frame_;
    GLuint vao_ = 0;
};

}  // namespace front
