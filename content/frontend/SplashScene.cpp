// The start-up scene "Splash": a title card with the robot, and the loading indicator that shows
// while "GamePlay" loads behind it.
#include "content/frontend/Art.h"
#include "content/frontend/RobotData.h"
#include "content/frontend/Screens.h"
#include "game/frontend/SplashVideo.h"

namespace content {

using eng::GameObject;
using namespace widgets;

// Elements are made from back to front, since a later sibling draws over an earlier one: backdrop,
// glow, robot, titles, then the loading bar. SplashVideo on the root receives the name of the
// scene to load and, at the end, the indicator object.
void BuildSplash(eng::Scene&) {
    GameObject* root = GameObject::Create("Splash");
    auto* splash = root->AddComponent<SplashVideo>();
    splash->sceneToLoad = "GamePlay";

    GameObject* canvas = Canvas(root, "SplashCanvas", 0);
    FullPicture(canvas, "Background", art::Backdrop(art::Hex(0x1E4FA8), art::Hex(0x060B1C), true));
    Picture(canvas, "Light", art::Glow(), At(0.5f, 0.5f, 0.f, -20.f, 1300.f, 1300.f),
            eng::Color(0.4f, 0.8f, 1.f, 0.5f));
    // Only the first record's look is drawn, so the list must hold at least one robot.
    std::vector<RobotRecord> robots = LoadRobots();
    Picture(canvas, "Robot", art::RobotPortrait(robots[0].look), At(0.5f, 0.5f, 0.f, -30.f, 480.f, 600.f));
    Label(canvas, "Title", "MECHSHIFT", At(0.5f, 1.f, 0.f, -120.f, 1400.f, 190.f),
          TextStyle{168, colors::Gold()});
    Label(canvas, "Tagline", "ROBOT  -  CAR  -  JET", At(0.5f, 1.f, 0.f, -235.f, 1000.f, 70.f),
          TextStyle{52});

    GameObject* loading = Node(canvas, "DummyLoading", At(0.5f, 0.f, 0.f, 110.f, 760.f, 120.f));
    Picture(loading, "Track", art::RoundMask(760, 44, 22), At(0.5f, 0.f, 0.f, 22.f, 760.f, 44.f),
            eng::Color(0.f, 0.f, 0.f, 0.5f));
    // The fill is 16 narrower and 14 lower than the track with the same centre, which leaves a
    // dark rim of 8 at the ends and 7 above and below.
    eng::Image* fill = Picture(loading, "Fill", art::RoundMask(744, 30, 15),
                               At(0.5f, 0.f, 0.f, 22.f, 744.f, 30.f), colors::Gold());
    // The fill amount crops the picture only in the Filled type. It stays at 85 percent as far as
    // this builder goes.
    fill->type = eng::Image::Type::Filled;
    fill->SetFillAmount(0.85f);
    Label(loading, "Text", "LOADING...", At(0.5f, 1.f, 0.f, -20.f, 760.f, 60.f), TextStyle{44});
    // Hidden until SplashVideo, which is given the object on the next line, has a use for it.
    loading->SetActive(false);
    splash->dummyloading = loading;
}

}  // namespace content
