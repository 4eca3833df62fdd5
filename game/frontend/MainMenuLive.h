// The scene behind the main menu: the robot stands, converts in a burst of sparks and leaves as the
// flying car; also opens the welcome-bonus panel until the bonus has been claimed.
#pragma once

#include "engine/core/GameObject.h"

class MainMenuLive : public eng::Behaviour {
  public:
    eng::Ref<eng::GameObject> converter;
    eng::Ref<eng::GameObject> groundcam;
    eng::Ref<eng::GameObject> flyingcar;
    eng::Ref<eng::GameObject> welcome_bonus;

    void Start() override;
    // Runs once per menu start: conversion at 7 s, flying car at 8.5 s, roll levelled at 14.5 s.
    eng::Routine LiveSequence();
};
