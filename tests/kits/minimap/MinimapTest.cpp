// The minimap's picture comes from the colliders below it, and its blips and markers follow the world.
#include <gtest/gtest.h>

#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "kits/minimap/MapMarker.h"
#include "kits/minimap/Minimap.h"
#include "tests/kits/KitScene.h"

namespace {

eng::Color PixelAt(const eng::Texture& t, int col, int row) {
    size_t i = (static_cast<size_t>(row) * static_cast<size_t>(t.width) + static_cast<size_t>(col)) * 4;
    return {t.pixels[i] / 255.f, t.pixels[i + 1] / 255.f, t.pixels[i + 2] / 255.f, t.pixels[i + 3] / 255.f};
}

}  // namespace

TEST(Minimap, PictureShowsBuildingsRoadsAndNothingOutsideTheCity) {
    kittest::Load([] {
        kittest::Box("Road", {0.f, -0.5f, 0.f}, {40.f, 1.f, 40.f});
        kittest::Box("Tower", {-15.f, 10.f, 15.f}, {8.f, 20.f, 8.f});  // north-west corner
    });
    eng::Color road{0.f, 0.f, 1.f, 1.f}, ground{0.f, 1.f, 0.f, 1.f}, building{1.f, 0.f, 0.f, 1.f};
    auto tex = kits::RasterizeFromAbove({-40.f, -40.f}, {40.f, 40.f}, 16, road, ground, building);
    ASSERT_EQ(tex->width, 16);
    // Column 4 / row 4 is around (-18, 18): the tower; the centre is road; the corner is outside.
    EXPECT_EQ(PixelAt(*tex, 4, 4), building);
    EXPECT_EQ(PixelAt(*tex, 8, 8), road);
    EXPECT_EQ(PixelAt(*tex, 0, 15).a, 0.f);
    kittest::Unload();
}

TEST(Minimap, BlipsFollowThePlayerAndTaggedObjectsInsideTheArea) {
    kits::Minimap* map = nullptr;
    eng::GameObject* player = nullptr;
    eng::GameObject* far = nullptr;
    kittest::Load([&] {
        kittest::Ground();
        eng::GameObject* canvas = eng::GameObject::Create("Canvas");
        canvas->AddComponent<eng::Canvas>();
        eng::GameObject* panel = eng::GameObject::Create("Map", canvas);
        panel->AddComponent<eng::RectTransform>()->sizeDelta = {224.f, 224.f};
        map = panel->AddComponent<kits::Minimap>();
        map->margin = 12.f;  // a 200 px picture of 280 m
        player = eng::GameObject::Create("Robot");
        player->SetTag("Player");
        player->transform().SetLocalPosition({70.f, 1.f, 0.f});
        for (float x : {0.f, 10.f}) {
            eng::GameObject* e = eng::GameObject::Create("Enemy");
            e->SetTag("Enemy");
            e->transform().SetLocalPosition({x, 1.f, -35.f});
        }
        far = eng::GameObject::Create("FarEnemy");
        far->SetTag("Enemy");
        far->transform().SetLocalPosition({500.f, 1.f, 0.f});
    });
    kittest::RunFor(0.1f);
    ASSERT_NE(map->playerBlip(), nullptr);
    EXPECT_TRUE(map->playerBlip()->activeSelf());
    eng::Vec2 at = map->playerBlip()->GetComponent<eng::RectTransform>()->anchoredPosition;
    EXPECT_NEAR(at.x, 50.f, 1e-3);  // 70 m east of the centre is a quarter of the picture
    EXPECT_NEAR(at.y, 0.f, 1e-3);
    EXPECT_EQ(map->visibleBlips(), 2);  // the far one is off the map

    // Driven out into the fields, the player's arrow waits at the map's edge.
    player->transform().SetLocalPosition({-560.f, 1.f, 0.f});
    kittest::RunFor(0.1f);
    EXPECT_TRUE(map->playerBlip()->activeSelf());
    at = map->playerBlip()->GetComponent<eng::RectTransform>()->anchoredPosition;
    EXPECT_NEAR(at.x, -100.f, 1e-3);
    EXPECT_NEAR(at.y, 0.f, 1e-3);
    kittest::Unload();
}

TEST(Minimap, MarkersShowWhereToGoInTheirColourHeldAtTheEdgeAndGoWithTheirObject) {
    kits::Minimap* map = nullptr;
    eng::GameObject* near = nullptr;
    eng::GameObject* beyond = nullptr;
    const eng::Color green{0.2f, 1.f, 0.3f, 1.f}, gold{1.f, 0.8f, 0.1f, 1.f};
    kittest::Load([&] {
        kittest::Ground();
        eng::GameObject* canvas = eng::GameObject::Create("Canvas");
        canvas->AddComponent<eng::Canvas>();
        eng::GameObject* panel = eng::GameObject::Create("Map", canvas);
        panel->AddComponent<eng::RectTransform>()->sizeDelta = {224.f, 224.f};
        map = panel->AddComponent<kits::Minimap>();
        map->margin = 12.f;  // a 200 px picture of 280 m
        near = eng::GameObject::Create("PickUp");
        near->transform().SetLocalPosition({0.f, 0.f, 70.f});
        near->AddComponent<kits::MapMarker>()->color = green;
        beyond = eng::GameObject::Create("FarField");
        beyond->transform().SetLocalPosition({0.f, 0.f, 560.f});  // four times beyond the northern edge
        beyond->AddComponent<kits::MapMarker>()->color = gold;
    });
    kittest::RunFor(0.1f);
    std::vector<const eng::GameObject*> blips = map->markerBlips();
    ASSERT_EQ(blips.size(), 2u);
    EXPECT_EQ(blips[0]->GetComponent<eng::Image>()->color, green);
    EXPECT_NEAR(blips[0]->GetComponent<eng::RectTransform>()->anchoredPosition.y, 50.f, 1e-3);
    EXPECT_EQ(blips[1]->GetComponent<eng::Image>()->color, gold);
    EXPECT_NEAR(blips[1]->GetComponent<eng::RectTransform>()->anchoredPosition.y, 100.f, 1e-3);
    EXPECT_NEAR(blips[1]->GetComponent<eng::RectTransform>()->anchoredPosition.x, 0.f, 1e-3);

    near->SetActive(false);  // used: the point's marker object goes, and its blip with it
    kittest::RunFor(0.1f);
    blips = map->markerBlips();
    ASSERT_EQ(blips.size(), 1u);
    EXPECT_EQ(blips[0]->GetComponent<eng::Image>()->color, gold);
    kittest::Unload();
}
