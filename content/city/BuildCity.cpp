// Builds the city environment into "GamePlay": a 4 × 4 grid of blocks between streets every 60 m
// (x and z = -120, -60, 0, 60, 120; each street 12 m wide with lane markings and zebra crossings),
// raised pavements, buildings of several heights and colours with window facades, a police station,
// a hospital, a petrol station, a park, a plaza, a tall tower, open fields round the city, street
// lamps, trees and parked cars; the sun, sky and fog.
//
// Every solid thing has a box collider: ground and pavements on "Ground", walls on "Buildings"
// (both tagged "Envirenment"), lamps, trees and cars on "Props". The static geometry is merged by
// material into ten renderers (the solids and the flat ground of the four quarters of the city and
// of its outskirts with the streets), built once per process
// and shared by every load of the scene.
//
// Scene points, published in GamePlayRefs::named as "Points/<name>" (objects under
// Environment/Points; position on the walkable surface, yaw facing the way noted):
//   Start            (0, 0, -100)   Main Street, south end, facing north (+z)
//   CarStart         (0, 0, -108)   where the ground car waits on car levels, facing north
//   CityCentre       (0, 0, 0)      the central crossing
//   PoliceStation    (-46, 0.15, 40)  in front of the station's door, facing west to the street
//   PoliceYard       (-46, 0.15, 32)  the free bay of the station's car park
//   Hospital         (92, 0.15, 49)   at the hospital's door, facing north to the street
//   HospitalBay      (106, 0.15, 34)  beside the ambulance bay
//   PetrolStation    (34, 0.15, -98)  under the canopy, between the pumps
//   PetrolShop       (20, 0.15, -86)  before the shop's door
//   Park             (30, 0.15, 30)   by the fountain
//   Plaza            (-30, 0.15, -30) the paved square round the monument
//   TowerBase        (-30, 0.15, 62)  the tall tower's door, facing south
//   RoofTop          (-30, 60.15, 90) on the tall tower's flat roof (60 m up)
//   NorthField       (0, 0, 175)    open ground north of the city
//   SouthField       (0, 0, -175)   open ground south of the city
//   Spawn0 .. Spawn7                a ring of 50 m round NorthField, facing its centre
#include <array>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "content/GamePlayScene.h"
#include "content/city/CityLayers.h"
#include "content/city/Geometry.h"
#include "content/city/Hazards.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/Physics.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SkyAndFog.h"
#include "game/state/GameConstants.h"

namespace content {

// Whether the level record says dusk (content/gameplay/LevelData.h).
bool LevelAtDusk(int level);

void NameSceneLayers() {
    eng::LayerMask::SetLayerName(kGroundLayer, "Ground");
    eng::LayerMask::SetLayerName(kBuildingLayer, "Buildings");
    eng::LayerMask::SetLayerName(kPropLayer, "Props");
    eng::LayerMask::SetLayerName(kPlayerLayer, "Player");
    eng::LayerMask::SetLayerName(kMissileLayer, "Missiles");
    eng::LayerMask::SetLayerName(kFeelerLayer, "Feelers");
    eng::LayerMask::SetLayerName(kCraftLayer, "Enemy craft");
    for (int layer = 0; layer < eng::LayerMask::kLayerCount; ++layer)
        eng::Physics::IgnoreLayerCollision(kFeelerLayer, layer, layer != 0 && layer != kPlayerLayer);
    eng::Physics::IgnoreLayerCollision(kCraftLayer, kCraftLayer);
}

namespace {

using namespace geo;

// Material slots of the merged city meshes.
enum Slot { kLit = 0, kOffice = 1, kFlats = 2, kGlow = 3, kSlots = 4 };

constexpr std::array<float, 5> kStreets{-120.f, -60.f, 0.f, 60.f, 120.f};
constexpr float kHalfRoad = 6.f;   // half the carriageway
constexpr float kWalkWidth = 4.f;  // pavement between the kerb and the plots
constexpr float kKerb = 0.15f;     // height of pavements and plots
constexpr float kCityEdge = 126.f;
constexpr float kRingWalk = 130.f;  // the outer pavement round the ring streets
constexpr float kWorldEdge = 400.f;

// Colours.
constexpr Color kAsphalt = Rgb(58, 60, 64);
constexpr Color kMarking = Rgb(235, 235, 228);
constexpr Color kPavement = Rgb(168, 166, 160);
constexpr Color kKerbStone = Rgb(130, 128, 124);
constexpr Color kYard = Rgb(120, 118, 112);
constexpr Color kGrass = Rgb(88, 142, 62);
constexpr Color kFieldGrass = Rgb(104, 150, 70);
constexpr Color kRoof = Rgb(92, 92, 96);
constexpr Color kMetal = Rgb(70, 72, 78);
constexpr Color kLampLight = Rgb(255, 236, 180);
constexpr Color kTrunk = Rgb(96, 70, 48);
constexpr Color kGlass = Rgb(40, 52, 66);
constexpr Color kTyre = Rgb(28, 28, 30);

constexpr std::array<Color, 10> kFacades{
    Rgb(226, 214, 188), Rgb(206, 120, 92),  Rgb(180, 196, 214), Rgb(222, 222, 216), Rgb(196, 174, 138),
    Rgb(160, 186, 160), Rgb(236, 200, 150), Rgb(150, 156, 170), Rgb(214, 170, 150), Rgb(240, 232, 214)};
constexpr std::array<Color, 8> kCarPaints{Rgb(196, 40, 36), Rgb(30, 70, 150),   Rgb(230, 230, 232),
                                          Rgb(40, 42, 46),  Rgb(150, 152, 158), Rgb(230, 180, 40),
                                          Rgb(40, 110, 70), Rgb(120, 30, 60)};

struct Solid {
    Vec3 centre;
    Vec3 size;
};
struct ScenePoint {
    std::string name;
    Vec3 position;
    float yaw;
};

// Everything the scene is built from, computed once.
struct CityModel {
    struct Part {
        std::string name;
        eng::MeshPtr mesh;
        bool
            castsShadows;  // flat ground cannot shade anything; leaving it out of the shadow map saves a fill
    };
    std::vector<Part> renderers;
    std::vector<eng::MaterialPtr> materials;  // by Slot
    std::vector<Solid> ground, buildings, props;
    std::vector<ScenePoint> points;
    eng::MeshPtr lampPools;  // the pools of light under the street lamps, drawn at dusk
};

// Yaw and origin of a placed model, to put its parts in place.
struct Frame {
    Vec3 origin{0.f};
    Quat rot{1, 0, 0, 0};
    Frame(Vec3 o, float yawDeg) : origin(o), rot(eng::Euler(0.f, yawDeg, 0.f)) {}
    Vec3 At(Vec3 local) const { return origin + rot * local; }
};

// ---------------------------------------------------------------- textures and materials

// A facade tile: one window in a wall cell. The wall is white so that each building's vertex colour
// tints it; the glass keeps a dark blue whatever the tint.
eng::TexturePtr FacadeTexture(const std::string& name, bool office, bool dusk = false) {
    // At dusk the picture holds 4 x 4 windows (it is drawn at a quarter of the scale), some of them
    // lit: their glass is marked clear in alpha, which the renderer adds as their own light.
    const int cells = dusk ? 4 : 1;
    const int n = 32 * cells;
    auto t = MakeTexture(name, n, n);
    if (dusk) {
        Dice dice(office ? 77u : 91u);
        static constexpr Color kLit[4] = {Rgb(255, 212, 140, 0), Rgb(255, 236, 190, 0), Rgb(246, 190, 110, 0),
                                          Rgb(170, 190, 230, 0)};
        for (int cy = 0; cy < cells; ++cy)
            for (int cx = 0; cx < cells; ++cx) {
                auto one = FacadeTexture(name + "Cell", office);
                const bool lit = dice.Range(0, 100) < 42;
                const Color warm = kLit[dice.Range(0, 4)];
                for (int y = 0; y < 32; ++y)
                    for (int x = 0; x < 32; ++x) {
                        const uint8_t* p = &one->pixels[(static_cast<size_t>(y) * 32 + x) * 4];
                        Color c = Rgb(p[0], p[1], p[2]);
                        const bool glass = p[2] > p[0] + 12;  // the panes are the blue pixels
                        if (glass) c = lit ? warm : Scale(c, 0.55f);
                        SetPixel(*t, cx * 32 + x, cy * 32 + y, c);
                    }
            }
        return t;
    }
    Color glass = office ? Rgb(70, 96, 130) : Rgb(58, 70, 88);
    Color frame = Rgb(200, 200, 200);
    if (office) {
        // Wide panes from floor to ceiling band, split by a mullion.
        FillRect(*t, 3, 5, 29, 27, frame);
        FillRect(*t, 4, 6, 28, 26, glass);
        FillRect(*t, 15, 6, 17, 26, frame);
        FillRect(*t, 5, 7, 14, 12, Scale(glass, 1.35f));  // a sky reflection in the upper panes
        FillRect(*t, 18, 7, 27, 12, Scale(glass, 1.35f));
    } else {
        // A smaller window with a sill and a dark lintel.
        FillRect(*t, 8, 8, 24, 24, frame);
        FillRect(*t, 9, 9, 23, 23, glass);
        FillRect(*t, 9, 9, 23, 12, Scale(glass, 1.4f));
        FillRect(*t, 7, 24, 25, 26, Rgb(170, 170, 170));
        FillRect(*t, 8, 6, 24, 8, Rgb(150, 150, 150));
    }
    return t;
}

std::vector<eng::MaterialPtr> CityMaterials() {
    std::vector<eng::MaterialPtr> m(kSlots);
    m[kLit] = eng::Material::Create("City", Color::White());
    m[kLit]->smoothness = 0.15f;
    m[kOffice] = eng::Material::Create("OfficeFacade", Color::White());
    m[kOffice]->mainTexture = FacadeTexture("OfficeWindows", true);
    m[kOffice]->smoothness = 0.4f;
    m[kFlats] = eng::Material::Create("FlatsFacade", Color::White());
    m[kFlats]->mainTexture = FacadeTexture("FlatWindows", false);
    m[kFlats]->smoothness = 0.2f;
    m[kGlow] = eng::Material::Create("CityLights", Color::White());
    m[kGlow]->unlit = true;
    return m;
}

// ---------------------------------------------------------------- a tiny block font for signs

const char* Glyph(char c) {
    switch (c) {
        case 'A':
            return ".###.#...##...#######...##...##...#";
        case 'C':
            return ".#####....#....#....#....#.....####";
        case 'E':
            return "######....#....####.#....#....#####";
        case 'H':
            return "#...##...##...#######...##...##...#";
        case 'I':
            return "#####..#....#....#....#....#..#####";
        case 'L':
            return "#....#....#....#....#....#....#####";
        case 'O':
            return ".###.#...##...##...##...##...#.###.";
        case 'P':
            return "####.#...##...#####.#....#....#....";
        case 'R':
            return "####.#...##...#####.#.#..#..#.#...#";
        case 'S':
            return ".#####....#.....###.....#....#####.";
        case 'T':
            return "#####..#....#....#....#....#....#..";
        default:
            return "...................................";
    }
}

// ---------------------------------------------------------------- the planner

std::shared_ptr<eng::Mesh> DrawOnly(std::shared_ptr<eng::Mesh> mesh) {
    mesh->drawOnly = true;
    return mesh;
}

class CityPlanner {
  public:
    CityModel Plan() {
        Streets();
        OuterGround();
        for (int i = 0; i < 4; ++i)
            for (int j = 0; j < 4; ++j) Block(i, j);
        StreetFurniture();
        ParkedCars();
        Edges();
        Points();

        CityModel m;
        m.materials = CityMaterials();
        static const char* kNames[5] = {"SouthWest", "SouthEast", "NorthWest", "NorthEast", "Outskirts"};
        for (int q = 0; q < 5; ++q) {
            std::string name = kNames[q];
            // The quarters are only drawn: in a window their arrays go once the GPU has them.
            if (!chunks_[q].empty()) m.renderers.push_back({name, DrawOnly(chunks_[q].Build(name)), true});
            if (!grounds_[q].empty())
                m.renderers.push_back({name + "Ground", DrawOnly(grounds_[q].Build(name + "Ground")), false});
        }
        m.ground = std::move(ground_);
        m.buildings = std::move(buildings_);
        m.props = std::move(props_);
        m.points = std::move(points_);
        eng::MeshBuilder pools;
        for (const Vec3& h : lampHeads_)
            AddFloor(pools, {h.x - 4.f, h.z - 4.f}, {h.x + 4.f, h.z + 4.f}, kKerb + 0.03f, Color::White(), 0);
        m.lampPools = DrawOnly(pools.Build("LampPools"));
        return m;
    }

  private:
    // The quarter of the city a point falls in; the streets have their own mesh.
    eng::MeshBuilder& At(Vec3 p) { return chunks_[(p.x >= 0.f ? 1 : 0) + (p.z >= 0.f ? 2 : 0)]; }
    eng::MeshBuilder& StreetMesh() { return chunks_[4]; }
    // Floors at street level go to the matching ground mesh, which casts no shadow; raised ones
    // (roofs, the helipad) stay with the solids.
    void Floor(eng::MeshBuilder& b, Vec2 lo, Vec2 hi, float y, Color c, int slot) {
        AddFloor(y < 0.5f ? GroundOf(b) : b, lo, hi, y, c, slot);
    }
    eng::MeshBuilder& GroundOf(eng::MeshBuilder& b) {
        size_t i = static_cast<size_t>(&b - chunks_.data());
        return i < grounds_.size() ? grounds_[i] : b;
    }

    static Vec2 BlockMin(int i, int j) {
        return Vec2(kStreets[static_cast<size_t>(i)] + kHalfRoad,
                    kStreets[static_cast<size_t>(j)] + kHalfRoad);
    }
    static constexpr float kBlockSize = 60.f - 2.f * kHalfRoad;  // 48 m from kerb to kerb

    // A quad facing `n`, centred at `c`, spanning `r` (its right, as seen by someone facing it) and
    // `u` (its up), each a half extent.
    static void Panel(eng::MeshBuilder& b, Vec3 c, Vec3 r, Vec3 u, Vec3 n, Color col, int slot) {
        Vec3 p0 = c - r - u, p1 = c + r - u, p2 = c + r + u, p3 = c - r + u;
        if (glm::dot(glm::cross(p1 - p0, p2 - p0), n) < 0.f) std::swap(p1, p3);
        AddQuad(b, p0, p1, p2, p3, {0, 0}, {1, 0}, {1, 1}, {0, 1}, col, slot);
    }

    // Letters standing on a wall that faces `n`, centred at `centre`, each `h` metres high; each row
    // of a letter is drawn as runs of lit cells.
    static void Sign(eng::MeshBuilder& b, const std::string& text, Vec3 centre, Vec3 n, float h,
                     Color colour) {
        Vec3 up(0, 1, 0);
        Vec3 right = glm::normalize(glm::cross(n, up));  // reading direction for someone facing the wall
        float px = h / 7.f;
        float width = (static_cast<float>(text.size()) * 6.f - 1.f) * px;
        Vec3 origin = centre - right * (width * 0.5f) - up * (h * 0.5f) + n * 0.08f;
        for (size_t k = 0; k < text.size(); ++k) {
            const char* g = Glyph(text[k]);
            for (int row = 0; row < 7; ++row) {
                int x = 0;
                while (x < 5) {
                    if (g[row * 5 + x] != '#') {
                        ++x;
                        continue;
                    }
                    int start = x;
                    while (x < 5 && g[row * 5 + x] == '#') ++x;
                    float x0 = (static_cast<float>(k) * 6.f + static_cast<float>(start)) * px;
                    float x1 = (static_cast<float>(k) * 6.f + static_cast<float>(x)) * px;
                    float y1 = (7.f - static_cast<float>(row)) * px, y0 = y1 - px;
                    Vec3 c = origin + right * ((x0 + x1) * 0.5f) + up * ((y0 + y1) * 0.5f);
                    Panel(b, c, right * ((x1 - x0) * 0.5f), up * (px * 0.5f), n, colour, kGlow);
                }
            }
        }
    }

    void Solidify(std::vector<Solid>& list, Vec3 mn, Vec3 mx) { list.push_back({(mn + mx) * 0.5f, mx - mn}); }

    // ------------------------------------------------------------ streets

    void Streets() {
        eng::MeshBuilder& b = StreetMesh();
        // Streets along x run the whole width; those along z fill the gaps between them, so no
        // asphalt lies hidden under the blocks.
        for (float s : kStreets)
            Floor(b, {-kCityEdge, s - kHalfRoad}, {kCityEdge, s + kHalfRoad}, 0.f, kAsphalt, kLit);
        for (float s : kStreets)
            for (size_t k = 0; k + 1 < kStreets.size(); ++k)
                Floor(b, {s - kHalfRoad, kStreets[k] + kHalfRoad},
                      {s + kHalfRoad, kStreets[k + 1] - kHalfRoad}, 0.f, kAsphalt, kLit);
        for (float s : kStreets) {
            for (size_t k = 0; k + 1 < kStreets.size(); ++k) {
                float a = kStreets[k] + kHalfRoad, e = kStreets[k + 1] - kHalfRoad;
                Markings(b, s, a, e, true);
                Markings(b, s, a, e, false);
            }
        }
    }

    // The markings of one street segment: `along` the street runs from a to e on the other axis; the
    // street's centre line is at `s`. alongZ: the street runs along z (centre line x = s).
    void Markings(eng::MeshBuilder& b, float s, float a, float e, bool alongZ) {
        auto rect = [&](float c0, float c1, float l0, float l1) {  // across-street span, along-street span
            if (alongZ)
                Floor(b, {c0, l0}, {c1, l1}, 0.02f, kMarking, kLit);
            else
                Floor(b, {l0, c0}, {l1, c1}, 0.02f, kMarking, kLit);
        };
        // Dashed centre line, kept clear of the zebra crossings.
        for (float l = a + 5.f; l + 3.f <= e - 5.f; l += 6.f) rect(s - 0.1f, s + 0.1f, l, l + 3.f);
        // Edge lines.
        rect(s - kHalfRoad + 0.4f, s - kHalfRoad + 0.55f, a + 4.f, e - 4.f);
        rect(s + kHalfRoad - 0.55f, s + kHalfRoad - 0.4f, a + 4.f, e - 4.f);
        // Zebra crossings at both ends.
        for (float c = s - kHalfRoad + 0.8f; c + 0.6f <= s + kHalfRoad - 0.6f; c += 1.2f) {
            rect(c, c + 0.6f, a + 0.5f, a + 3.5f);
            rect(c, c + 0.6f, e - 3.5f, e - 0.5f);
        }
    }

    void OuterGround() {
        eng::MeshBuilder& b = StreetMesh();
        // Fields round the city, in four strips that do not overlap the streets.
        Floor(b, {-kWorldEdge, -kWorldEdge}, {kWorldEdge, -kRingWalk}, 0.f, kFieldGrass, kLit);
        Floor(b, {-kWorldEdge, kRingWalk}, {kWorldEdge, kWorldEdge}, 0.f, kFieldGrass, kLit);
        Floor(b, {-kWorldEdge, -kRingWalk}, {-kRingWalk, kRingWalk}, 0.f, kFieldGrass, kLit);
        Floor(b, {kRingWalk, -kRingWalk}, {kWorldEdge, kRingWalk}, 0.f, kFieldGrass, kLit);
        // The pavement round the ring streets, as four raised strips.
        struct Strip {
            Vec2 lo, hi;
        };
        const Strip strips[4] = {{{-kRingWalk, -kRingWalk}, {kRingWalk, -kCityEdge}},
                                 {{-kRingWalk, kCityEdge}, {kRingWalk, kRingWalk}},
                                 {{-kRingWalk, -kCityEdge}, {-kCityEdge, kCityEdge}},
                                 {{kCityEdge, -kCityEdge}, {kRingWalk, kCityEdge}}};
        for (const Strip& st : strips) Slab(b, st.lo, st.hi, kPavement);
        // One ground box under everything.
        ground_.push_back({Vec3(0.f, -0.5f, 0.f), Vec3(2.f * kWorldEdge, 1.f, 2.f * kWorldEdge)});
    }

    // A raised slab from the ground to kerb height, with its collider: all pavement, or a pavement
    // ring round a plot of its own colour.
    void Slab(eng::MeshBuilder& b, Vec2 lo, Vec2 hi, Color top, Color plot = Color(0, 0, 0, 0)) {
        if (plot.a == 0.f) {
            Floor(b, lo, hi, kKerb, top, kLit);
        } else {
            Vec2 in = lo + Vec2(kWalkWidth), out = hi - Vec2(kWalkWidth);
            Floor(b, lo, {hi.x, in.y}, kKerb, top, kLit);
            Floor(b, {lo.x, out.y}, hi, kKerb, top, kLit);
            Floor(b, {lo.x, in.y}, {in.x, out.y}, kKerb, top, kLit);
            Floor(b, {out.x, in.y}, {hi.x, out.y}, kKerb, top, kLit);
            Floor(b, in, out, kKerb, plot, kLit);
        }
        AddWalls(b, Vec3(lo.x, 0.f, lo.y), Vec3(hi.x, kKerb, hi.y), Vec2(1.f), kKerbStone, kLit);
        Solidify(ground_, Vec3(lo.x, -0.2f, lo.y), Vec3(hi.x, kKerb, hi.y));
    }

    // ------------------------------------------------------------ blocks

    void Block(int i, int j) {
        Vec2 lo = BlockMin(i, j), hi = lo + Vec2(kBlockSize);
        eng::MeshBuilder& b = At(Vec3((lo.x + hi.x) * 0.5f, 0, (lo.y + hi.y) * 0.5f));
        Vec2 plotLo = lo + Vec2(kWalkWidth), plotHi = hi - Vec2(kWalkWidth);
        Dice dice(static_cast<uint32_t>(1000 + i * 17 + j * 131));
        Color plot = kYard;
        if (i == 3 && j == 2) plot = Rgb(150, 150, 146);
        if (i == 1 && j == 2) plot = Rgb(110, 112, 116);
        if (i == 2 && j == 0) plot = Rgb(176, 174, 168);
        if (i == 2 && j == 2) plot = kGrass;
        if (i == 1 && j == 1) plot = Rgb(188, 178, 160);
        Slab(b, lo, hi, kPavement, plot);
        // The asphalt darkens along the kerb; buildings shade the plot round their feet.
        AddGroundShade(GroundOf(b), lo, hi, 0.012f, 0.9f, Scale(kAsphalt, 0.62f), kAsphalt, kLit);
        groundColour_ = plot;
        plotLo_ = plotLo;
        plotHi_ = plotHi;

        if (i == 3 && j == 2) return Hospital(b, plotLo, plotHi);
        if (i == 1 && j == 2) return PoliceStation(b, plotLo, plotHi);
        if (i == 2 && j == 0) return PetrolStation(b, plotLo, plotHi, dice);
        if (i == 2 && j == 2) return Park(b, plotLo, plotHi, dice);
        if (i == 1 && j == 1) return Plaza(b, plotLo, plotHi);
        if (i == 1 && j == 3) return Tower(b, plotLo, plotHi, dice);

        int layout = dice.Range(0, 3);
        if (layout == 0) {
            // Four buildings, one per corner lot.
            Vec2 mid = (plotLo + plotHi) * 0.5f;
            for (int q = 0; q < 4; ++q) {
                Vec2 l((q & 1) ? mid.x : plotLo.x, (q & 2) ? mid.y : plotLo.y);
                Vec2 h = l + (plotHi - plotLo) * 0.5f;
                float inset = dice.Range(1.f, 3.f);
                Building(b, l + Vec2(inset), h - Vec2(inset), dice.Range(3, 13) * 3.5f + 2.f, dice);
            }
        } else if (layout == 1) {
            // A tower with two low wings.
            Vec2 c = (plotLo + plotHi) * 0.5f;
            Building(b, c - Vec2(10.f), c + Vec2(10.f), dice.Range(12, 18) * 3.5f + 2.f, dice);
            Building(b, Vec2(plotLo.x + 1.f, plotLo.y + 1.f), Vec2(plotHi.x - 1.f, plotLo.y + 8.f),
                     dice.Range(2, 4) * 3.5f + 2.f, dice);
            Building(b, Vec2(plotLo.x + 1.f, plotHi.y - 8.f), Vec2(plotHi.x - 1.f, plotHi.y - 1.f),
                     dice.Range(2, 4) * 3.5f + 2.f, dice);
        } else {
            // Three rows of terraced houses of differing heights.
            float depth = (plotHi.y - plotLo.y - 4.f) / 3.f;
            for (int r = 0; r < 3; ++r) {
                float z0 = plotLo.y + 1.f + static_cast<float>(r) * (depth + 1.f);
                float x = plotLo.x + 1.f;
                while (x < plotHi.x - 6.f) {
                    float w = std::min(dice.Range(8.f, 14.f), plotHi.x - 1.f - x);
                    Building(b, Vec2(x, z0), Vec2(x + w, z0 + depth), dice.Range(2, 6) * 3.5f + 2.f, dice);
                    x += w + 0.5f;
                }
            }
        }
    }

    // A block of walls, a ground floor band of shop windows, a flat roof with a few boxes on it.
    void Building(eng::MeshBuilder& b, Vec2 lo, Vec2 hi, float height, Dice& dice, int facade = -1,
                  Color colour = Color(0, 0, 0, 0)) {
        if (colour.a == 0.f)
            colour = kFacades[static_cast<size_t>(dice.Range(0, static_cast<int>(kFacades.size())))];
        if (facade < 0) facade = height > 20.f ? kOffice : (dice.Range(0, 3) == 0 ? kOffice : kFlats);
        float base = kKerb, top = kKerb + height;
        Vec2 cell(3.f, 3.5f);
        AddWalls(b, Vec3(lo.x, base, lo.y), Vec3(hi.x, base + 4.f, hi.y), Vec2(cell.x, 4.f),
                 Scale(colour, 0.72f), facade);
        AddWalls(b, Vec3(lo.x, base + 4.f, lo.y), Vec3(hi.x, top, hi.y), cell, colour, facade);
        // Shade baked under the cornice and on the ground round the walls' foot.
        if (top - 2.4f > base + 4.f)
            AddWallShade(b, Vec3(lo.x, base + 4.f, lo.y), Vec3(hi.x, top, hi.y), base + 4.f, top - 2.4f,
                         top - 0.6f, cell, Scale(colour, 0.62f), colour, facade);
        AddGroundShade(GroundOf(b), lo, hi, base + 0.012f, 1.3f, Scale(groundColour_, 0.58f), groundColour_,
                       kLit, plotLo_, plotHi_);
        Floor(b, lo, hi, top, kRoof, kLit);
        // A cornice, so the roof line reads against the sky.
        AddWalls(b, Vec3(lo.x - 0.25f, top - 0.6f, lo.y - 0.25f),
                 Vec3(hi.x + 0.25f, top + 0.4f, hi.y + 0.25f), Vec2(1.f), Scale(colour, 0.85f), kLit);
        Floor(b, lo - Vec2(0.25f), hi + Vec2(0.25f), top + 0.4f, Scale(kRoof, 1.1f), kLit);
        Vec2 size = hi - lo;
        if (size.x > 8.f && size.y > 8.f) {
            Vec2 c(dice.Range(lo.x + 3.f, hi.x - 3.f), dice.Range(lo.y + 3.f, hi.y - 3.f));
            AddBox(b, Vec3(c.x, top + 1.9f, c.y), Vec3(3.f, 3.f, 2.6f), Rgb(150, 150, 150), kLit);
            for (int k = dice.Range(1, 4); k > 0; --k)
                AddBox(b,
                       Vec3(dice.Range(lo.x + 1.5f, hi.x - 1.5f), top + 0.9f,
                            dice.Range(lo.y + 1.5f, hi.y - 1.5f)),
                       Vec3(1.6f, 1.f, 1.2f), Rgb(190, 192, 196), kLit);
        }
        Solidify(buildings_, Vec3(lo.x, 0.f, lo.y), Vec3(hi.x, top + 0.4f, hi.y));
    }

    void Hospital(eng::MeshBuilder& b, Vec2 lo, Vec2 hi) {
        // Grounds, the main block along the north street, the ambulance bay at its east end.
        Vec2 mLo(lo.x + 2.f, lo.y + 6.f), mHi(hi.x - 10.f, hi.y - 8.f);
        Dice d(7);
        Building(b, mLo, mHi, 24.f, d, kOffice, Rgb(240, 242, 244));
        float top = kKerb + 24.f;
        // Red crosses on the north face and a helipad on the roof.
        Vec3 n(0, 0, 1);
        Vec3 c((mLo.x + mHi.x) * 0.5f, kKerb + 16.f, mHi.y + 0.05f);
        Panel(b, c, Vec3(0.9f, 0, 0), Vec3(0, 3.f, 0), n, Rgb(220, 30, 36), kGlow);
        Panel(b, c, Vec3(3.f, 0, 0), Vec3(0, 0.9f, 0), n, Rgb(220, 30, 36), kGlow);
        Sign(b, "HOSPITAL", Vec3(c.x, kKerb + 6.f, mHi.y), n, 1.6f, Rgb(220, 30, 36));
        Vec2 pad((mLo.x + mHi.x) * 0.5f, (mLo.y + mHi.y) * 0.5f);
        Floor(b, pad - Vec2(6.f), pad + Vec2(6.f), top + 0.45f, Rgb(60, 62, 66), kLit);
        Floor(b, pad + Vec2(-2.2f, -3.f), pad + Vec2(-1.2f, 3.f), top + 0.5f, kMarking, kLit);
        Floor(b, pad + Vec2(1.2f, -3.f), pad + Vec2(2.2f, 3.f), top + 0.5f, kMarking, kLit);
        Floor(b, pad + Vec2(-1.2f, -0.5f), pad + Vec2(1.2f, 0.5f), top + 0.5f, kMarking, kLit);
        // The entrance canopy over the door.
        float doorX = 92.f;
        AddBox(b, Vec3(doorX, kKerb + 4.2f, mHi.y + 2.5f), Vec3(8.f, 0.3f, 5.f), Rgb(230, 230, 230), kLit);
        for (float sx : {-3.6f, 3.6f}) {
            AddBox(b, Vec3(doorX + sx, kKerb + 2.f, mHi.y + 4.6f), Vec3(0.3f, 4.1f, 0.3f), kMetal, kLit);
            Solidify(props_, Vec3(doorX + sx - 0.15f, 0.f, mHi.y + 4.45f),
                     Vec3(doorX + sx + 0.15f, 4.4f, mHi.y + 4.75f));
        }
        Panel(b, Vec3(doorX, kKerb + 1.4f, mHi.y + 0.06f), Vec3(1.6f, 0, 0), Vec3(0, 1.4f, 0), n,
              Rgb(120, 170, 200), kGlow);
        // The ambulance bay: a low garage at the east end.
        Building(b, Vec2(hi.x - 8.f, lo.y + 2.f), Vec2(hi.x - 1.f, lo.y + 16.f), 5.f, d, kFlats,
                 Rgb(226, 228, 232));
        Car(b, Vec3(108.f, kKerb, 44.f), 180.f, Rgb(245, 245, 245), true, Rgb(220, 30, 36));
    }

    void PoliceStation(eng::MeshBuilder& b, Vec2 lo, Vec2 hi) {
        // The forecourt and car park face the street on the west; the station stands behind them.
        for (float z = lo.y + 2.f; z < lo.y + 22.f; z += 3.f)
            Floor(b, Vec2(lo.x + 2.f, z), Vec2(lo.x + 8.f, z + 0.15f), kKerb + 0.02f, kMarking, kLit);
        Vec2 sLo(lo.x + 12.f, lo.y + 4.f), sHi(hi.x - 2.f, hi.y - 2.f);
        Dice d(11);
        Building(b, sLo, sHi, 12.f, d, kOffice, Rgb(70, 96, 150));
        // A white band, the sign and the light bar on the roof.
        AddWalls(b, Vec3(sLo.x - 0.05f, kKerb + 7.5f, sLo.y - 0.05f),
                 Vec3(sHi.x + 0.05f, kKerb + 8.5f, sHi.y + 0.05f), Vec2(1.f), Rgb(240, 240, 240), kLit);
        Vec3 n(-1, 0, 0);
        float midZ = (sLo.y + sHi.y) * 0.5f;
        AddBox(b, Vec3(sLo.x - 0.2f, kKerb + 10.2f, midZ), Vec3(0.3f, 2.2f, 14.f), Rgb(20, 30, 70), kLit);
        Sign(b, "POLICE", Vec3(sLo.x - 0.35f, kKerb + 10.2f, midZ), n, 1.5f, Rgb(250, 250, 255));
        float top = kKerb + 12.4f;
        AddBox(b, Vec3(sLo.x + 4.f, top + 0.3f, midZ - 1.f), Vec3(0.6f, 0.6f, 1.6f), Rgb(230, 30, 30), kGlow);
        AddBox(b, Vec3(sLo.x + 4.f, top + 0.3f, midZ + 1.f), Vec3(0.6f, 0.6f, 1.6f), Rgb(40, 80, 255), kGlow);
        // The door with its blue lamp.
        Panel(b, Vec3(sLo.x - 0.06f, kKerb + 1.4f, 40.f), Vec3(0, 0, 1.6f), Vec3(0, 1.4f, 0), n,
              Rgb(110, 150, 190), kGlow);
        AddBox(b, Vec3(sLo.x - 0.4f, kKerb + 3.4f, 40.f), Vec3(0.5f, 0.5f, 0.5f), Rgb(60, 110, 255), kGlow);
        for (int k = 0; k < 3; ++k)
            PoliceCar(b, Vec3(lo.x + 5.f, kKerb, lo.y + 3.5f + static_cast<float>(k) * 6.f), 90.f);
    }

    void PetrolStation(eng::MeshBuilder& b, Vec2 lo, Vec2 hi, Dice& dice) {
        // The shop at the back, the canopy with the pumps near the corner by the streets.
        Building(b, Vec2(lo.x + 2.f, hi.y - 12.f), Vec2(lo.x + 18.f, hi.y - 2.f), 4.5f, dice, kOffice,
                 Rgb(236, 236, 230));
        Sign(b, "SHOP", Vec3(lo.x + 10.f, kKerb + 3.6f, hi.y - 12.f), Vec3(0, 0, -1), 0.9f, Rgb(40, 140, 60));
        Vec3 cc(34.f, kKerb, -98.f);
        float roof = kKerb + 5.5f;
        AddBox(b, Vec3(cc.x, roof, cc.z), Vec3(22.f, 0.8f, 14.f), Rgb(240, 240, 240), kLit);
        AddWalls(b, Vec3(cc.x - 11.05f, roof - 0.2f, cc.z - 7.05f),
                 Vec3(cc.x + 11.05f, roof + 0.35f, cc.z + 7.05f), Vec2(1.f), Rgb(40, 150, 70), kGlow);
        Sign(b, "PETROL", Vec3(cc.x, roof + 0.1f, cc.z - 7.1f), Vec3(0, 0, -1), 0.45f, Rgb(255, 255, 255));
        for (float sx : {-9.f, 9.f})
            for (float sz : {-5.5f, 5.5f}) {
                AddBox(b, Vec3(cc.x + sx, kKerb + 2.7f, cc.z + sz), Vec3(0.5f, 5.2f, 0.5f),
                       Rgb(220, 220, 220), kLit);
                Solidify(props_, Vec3(cc.x + sx - 0.25f, 0.f, cc.z + sz - 0.25f),
                         Vec3(cc.x + sx + 0.25f, roof + 0.4f, cc.z + sz + 0.25f));
            }
        Solidify(buildings_, Vec3(cc.x - 11.f, roof - 0.4f, cc.z - 7.f),
                 Vec3(cc.x + 11.f, roof + 0.4f, cc.z + 7.f));
        // Two islands of two pumps each.
        for (float sx : {-4.f, 4.f}) {
            AddBox(b, Vec3(cc.x + sx, kKerb + 0.1f, cc.z), Vec3(1.4f, 0.2f, 8.f), Rgb(200, 60, 50), kLit);
            for (float sz : {-2.f, 2.f}) {
                AddBox(b, Vec3(cc.x + sx, kKerb + 1.f, cc.z + sz), Vec3(0.8f, 1.6f, 1.1f), Rgb(230, 230, 226),
                       kLit);
                AddBox(b, Vec3(cc.x + sx, kKerb + 1.55f, cc.z + sz), Vec3(0.82f, 0.35f, 1.12f),
                       Rgb(60, 200, 90), kGlow);
                Solidify(props_, Vec3(cc.x + sx - 0.4f, 0.f, cc.z + sz - 0.55f),
                         Vec3(cc.x + sx + 0.4f, kKerb + 1.8f, cc.z + sz + 0.55f));
            }
        }
        // The price board on a pole by the corner.
        Vec3 pole(hi.x - 2.f, kKerb, lo.y + 2.f);
        AddBox(b, pole + Vec3(0, 4.f, 0), Vec3(0.4f, 8.f, 0.4f), kMetal, kLit);
        AddBox(b, pole + Vec3(0, 7.5f, 0), Vec3(0.5f, 3.f, 3.f), Rgb(40, 150, 70), kLit);
        for (int k = 0; k < 3; ++k)
            AddBox(b, pole + Vec3(0, 6.6f + static_cast<float>(k) * 0.8f, 0), Vec3(0.55f, 0.5f, 2.4f),
                   Rgb(255, 220, 80), kGlow);
        Solidify(props_, pole + Vec3(-0.2f, -kKerb, -0.2f), pole + Vec3(0.2f, 9.f, 0.2f));
        Car(b, Vec3(cc.x - 6.5f, kKerb, cc.z + 1.f), 0.f, kCarPaints[1], false, {});
    }

    void Park(eng::MeshBuilder& b, Vec2 lo, Vec2 hi, Dice& dice) {
        Vec2 c = (lo + hi) * 0.5f;
        // Two paths crossing at the fountain.
        Floor(b, Vec2(lo.x, c.y - 1.5f), Vec2(hi.x, c.y + 1.5f), kKerb + 0.02f, Rgb(196, 184, 160), kLit);
        Floor(b, Vec2(c.x - 1.5f, lo.y), Vec2(c.x + 1.5f, hi.y), kKerb + 0.02f, Rgb(196, 184, 160), kLit);
        AddShape(b, eng::Mesh::Cylinder(4.f, 0.8f, 16), Vec3(c.x, kKerb + 0.4f, c.y), Quat(1, 0, 0, 0),
                 Vec3(1.f), Rgb(190, 186, 178), kLit);
        AddShape(b, eng::Mesh::Cylinder(3.5f, 0.1f, 16), Vec3(c.x, kKerb + 0.82f, c.y), Quat(1, 0, 0, 0),
                 Vec3(1.f), Rgb(70, 130, 190), kLit);
        AddShape(b, eng::Mesh::Cylinder(0.5f, 2.5f, 8), Vec3(c.x, kKerb + 1.6f, c.y), Quat(1, 0, 0, 0),
                 Vec3(1.f), Rgb(190, 186, 178), kLit);
        Solidify(props_, Vec3(c.x - 3.6f, 0.f, c.y - 3.6f), Vec3(c.x + 3.6f, kKerb + 0.8f, c.y + 3.6f));
        for (int k = 0; k < 14; ++k) {
            Vec2 p(dice.Range(lo.x + 2.f, hi.x - 2.f), dice.Range(lo.y + 2.f, hi.y - 2.f));
            if (std::abs(p.x - c.x) < 5.f || std::abs(p.y - c.y) < 5.f) continue;  // off the paths
            Tree(b, Vec3(p.x, kKerb, p.y), dice);
        }
        for (float s : {-8.f, 8.f}) Bench(b, Vec3(c.x + s, kKerb, c.y + 2.6f), 0.f);
    }

    void Plaza(eng::MeshBuilder& b, Vec2 lo, Vec2 hi) {
        Vec2 c = (lo + hi) * 0.5f;
        // A chequer of darker flags and a monument in the middle.
        for (int x = 0; x < 8; ++x)
            for (int z = 0; z < 8; ++z)
                if ((x + z) % 2 == 0)
                    Floor(b, lo + Vec2(static_cast<float>(x) * 5.f, static_cast<float>(z) * 5.f),
                          lo + Vec2(static_cast<float>(x) * 5.f + 5.f, static_cast<float>(z) * 5.f + 5.f),
                          kKerb + 0.02f, Rgb(160, 150, 136), kLit);
        AddBox(b, Vec3(c.x, kKerb + 0.6f, c.y), Vec3(6.f, 1.2f, 6.f), Rgb(170, 166, 158), kLit);
        AddBox(b, Vec3(c.x, kKerb + 6.2f, c.y), Vec3(1.6f, 10.f, 1.6f), Rgb(200, 196, 186), kLit);
        AddShape(b, eng::Mesh::Cone(1.2f, 2.f, 4), Vec3(c.x, kKerb + 12.2f, c.y), eng::Euler(0, 45, 0),
                 Vec3(1.f), Rgb(212, 180, 90), kLit);
        Solidify(buildings_, Vec3(c.x - 3.f, 0.f, c.y - 3.f), Vec3(c.x + 3.f, kKerb + 1.2f, c.y + 3.f));
        Solidify(buildings_, Vec3(c.x - 0.8f, 0.f, c.y - 0.8f), Vec3(c.x + 0.8f, kKerb + 13.f, c.y + 0.8f));
        for (float s : {-12.f, 12.f}) {
            Bench(b, Vec3(c.x + s, kKerb, c.y - 8.f), 0.f);
            Bench(b, Vec3(c.x + s, kKerb, c.y + 8.f), 180.f);
        }
    }

    void Tower(eng::MeshBuilder& b, Vec2 lo, Vec2 hi, Dice& dice) {
        // The tall tower whose flat roof the rooftop rescue uses, with lower neighbours.
        Building(b, Vec2(-42.f, 78.f), Vec2(-18.f, 102.f), 60.f, dice, kOffice, Rgb(150, 170, 196));
        Floor(b, Vec2(-36.f, 84.f), Vec2(-24.f, 96.f), kKerb + 60.45f, Rgb(70, 72, 76), kLit);
        Panel(b, Vec3(-30.f, kKerb + 1.5f, 77.95f), Vec3(2.f, 0, 0), Vec3(0, 1.5f, 0), Vec3(0, 0, -1),
              Rgb(130, 170, 200), kGlow);
        Building(b, Vec2(lo.x + 1.f, lo.y + 1.f), Vec2(lo.x + 12.f, lo.y + 10.f), 9.f, dice);
        Building(b, Vec2(hi.x - 12.f, lo.y + 1.f), Vec2(hi.x - 1.f, lo.y + 10.f), 12.5f, dice);
    }

    // ------------------------------------------------------------ props

    void Tree(eng::MeshBuilder& b, Vec3 p, Dice& dice) {
        float h = dice.Range(2.2f, 3.2f);
        float r = dice.Range(1.5f, 2.2f);
        Color leaf = Rgb(dice.Range(50, 80), dice.Range(110, 150), dice.Range(40, 60));
        // Coarse shapes on purpose: there are a hundred trees, and every vertex is shaded on the CPU
        // by the software renderer, in the lit pass and again in the shadow pass.
        AddShape(b, eng::Mesh::Cylinder(0.18f, h, 5), p + Vec3(0, h * 0.5f, 0), Quat(1, 0, 0, 0), Vec3(1.f),
                 kTrunk, kLit);
        AddShape(b, eng::Mesh::Sphere(r, 7, 5), p + Vec3(0, h + r * 0.8f, 0),
                 eng::Euler(0, dice.Range(0.f, 60.f), 0), Vec3(1.f, 1.15f, 1.f), leaf, kLit);
        AddShape(b, eng::Mesh::Sphere(r * 0.7f, 6, 4), p + Vec3(r * 0.4f, h + r * 1.5f, -r * 0.2f),
                 Quat(1, 0, 0, 0), Vec3(1.f), Scale(leaf, 1.12f), kLit);
        Solidify(props_, p + Vec3(-0.25f, -kKerb, -0.25f), p + Vec3(0.25f, h + r, 0.25f));
    }

    void Lamp(eng::MeshBuilder& b, Vec3 p, Vec3 toRoad) {
        AddBox(b, p + Vec3(0, 0.3f, 0), Vec3(0.4f, 0.6f, 0.4f), kMetal, kLit);
        AddShape(b, eng::Mesh::Cylinder(0.1f, 7.f, 6), p + Vec3(0, 3.5f, 0), Quat(1, 0, 0, 0), Vec3(1.f),
                 kMetal, kLit);
        Vec3 arm = p + Vec3(0, 7.f, 0) + toRoad * 0.8f;
        Quat rot = eng::LookRotation(toRoad);
        AddBox(b, arm, Vec3(0.12f, 0.12f, 1.7f), kMetal, kLit, rot);
        Vec3 head = p + Vec3(0, 6.95f, 0) + toRoad * 1.6f;
        lampHeads_.push_back(head);
        AddBox(b, head, Vec3(0.45f, 0.16f, 0.9f), kMetal, kLit, rot);
        AddBox(b, head - Vec3(0, 0.1f, 0), Vec3(0.36f, 0.05f, 0.75f), kLampLight, kGlow, rot);
        Solidify(props_, p + Vec3(-0.2f, -kKerb, -0.2f), p + Vec3(0.2f, 7.2f, 0.2f));
    }

    void Bench(eng::MeshBuilder& b, Vec3 p, float yaw) {
        Frame f(p, yaw);
        AddBox(b, f.At({0, 0.45f, 0}), Vec3(2.f, 0.08f, 0.5f), Rgb(140, 96, 60), kLit, f.rot);
        AddBox(b, f.At({0, 0.75f, -0.25f}), Vec3(2.f, 0.5f, 0.06f), Rgb(140, 96, 60), kLit, f.rot);
        for (float s : {-0.8f, 0.8f})
            AddBox(b, f.At({s, 0.22f, 0}), Vec3(0.08f, 0.45f, 0.45f), kMetal, kLit, f.rot);
    }

    // A parked saloon: body, cabin, wheels and lights; optionally a stripe (an ambulance).
    void Car(eng::MeshBuilder& b, Vec3 p, float yaw, Color paint, bool stripe, Color stripeColour) {
        Frame f(p, yaw);
        AddBox(b, f.At({0, 0.62f, 0}), Vec3(1.82f, 0.62f, 4.3f), paint, kLit, f.rot);
        if (stripe) {
            // A van body for the ambulance.
            AddBox(b, f.At({0, 1.55f, -0.5f}), Vec3(1.8f, 1.3f, 3.2f), paint, kLit, f.rot);
            AddBox(b, f.At({0, 1.3f, -0.5f}), Vec3(1.84f, 0.3f, 3.22f), stripeColour, kLit, f.rot);
            AddBox(b, f.At({-0.4f, 2.26f, 0.9f}), Vec3(0.4f, 0.14f, 0.3f), Rgb(255, 40, 40), kGlow, f.rot);
            AddBox(b, f.At({0.4f, 2.26f, 0.9f}), Vec3(0.4f, 0.14f, 0.3f), Rgb(60, 90, 255), kGlow, f.rot);
            AddBox(b, f.At({0, 1.3f, 1.25f}), Vec3(1.7f, 0.5f, 0.3f), kGlass, kLit, f.rot);
        } else {
            AddBox(b, f.At({0, 1.18f, -0.25f}), Vec3(1.62f, 0.52f, 2.2f), paint, kLit, f.rot);
            AddBox(b, f.At({0, 1.16f, -0.25f}), Vec3(1.66f, 0.4f, 2.0f), kGlass, kLit, f.rot);
        }
        for (float sx : {-0.82f, 0.82f})
            for (float sz : {-1.35f, 1.35f})
                AddShape(b, eng::Mesh::Cylinder(0.34f, 0.26f, 7), f.At({sx, 0.34f, sz}),
                         f.rot * eng::Euler(0, 0, 90), Vec3(1.f), kTyre, kLit);
        for (float sx : {-0.62f, 0.62f}) {
            AddBox(b, f.At({sx, 0.7f, 2.15f}), Vec3(0.36f, 0.16f, 0.04f), Rgb(255, 250, 230), kGlow, f.rot);
            AddBox(b, f.At({sx, 0.72f, -2.15f}), Vec3(0.36f, 0.14f, 0.04f), Rgb(200, 20, 20), kGlow, f.rot);
        }
        Vec3 half = Vec3(0.95f, 0.f, 2.2f);
        Vec3 a = f.At(-half), c = f.At(half);
        Solidify(props_, Vec3(std::min(a.x, c.x), p.y - 0.1f, std::min(a.z, c.z)),
                 Vec3(std::max(a.x, c.x), p.y + (stripe ? 2.2f : 1.45f), std::max(a.z, c.z)));
    }

    void PoliceCar(eng::MeshBuilder& b, Vec3 p, float yaw) {
        Car(b, p, yaw, Rgb(236, 238, 240), false, {});
        Frame f(p, yaw);
        AddBox(b, f.At({0, 0.78f, 0.3f}), Vec3(1.84f, 0.3f, 1.6f), Rgb(20, 40, 120), kLit, f.rot);
        AddBox(b, f.At({-0.35f, 1.5f, -0.2f}), Vec3(0.6f, 0.14f, 0.3f), Rgb(255, 40, 40), kGlow, f.rot);
        AddBox(b, f.At({0.35f, 1.5f, -0.2f}), Vec3(0.6f, 0.14f, 0.3f), Rgb(60, 90, 255), kGlow, f.rot);
    }

    void StreetFurniture() {
        // Lamps at a quarter and three quarters of each segment, on alternate sides, facing the street;
        // a tree between them on the other side. Streets along z and along x alike.
        for (size_t si = 0; si < kStreets.size(); ++si) {
            float s = kStreets[si];
            for (size_t k = 0; k + 1 < kStreets.size(); ++k) {
                float a = kStreets[k] + kHalfRoad, e = kStreets[k + 1] - kHalfRoad;
                Dice dice(static_cast<uint32_t>(500 + si * 7 + k * 29));
                for (int axis = 0; axis < 2; ++axis) {
                    auto place = [&](float along, float side) {
                        float off = s + side * (kHalfRoad + 0.8f);
                        return axis == 0 ? Vec3(off, kKerb, along) : Vec3(along, kKerb, off);
                    };
                    auto inward = [&](float side) {
                        return axis == 0 ? Vec3(-side, 0, 0) : Vec3(0, 0, -side);
                    };
                    float q1 = a + (e - a) * 0.25f, q3 = a + (e - a) * 0.75f, mid = (a + e) * 0.5f;
                    // Outer ring streets keep their lamps on the city side.
                    float side1 = (si == 0) ? 1.f : -1.f;
                    float side2 = (si == kStreets.size() - 1) ? -1.f : 1.f;
                    Vec3 l1 = place(q1, side1), l2 = place(q3, side2);
                    Lamp(At(l1), l1, inward(side1));
                    Lamp(At(l2), l2, inward(side2));
                    if (si != 0 && si != kStreets.size() - 1) {
                        Vec3 t = place(mid, side1 * -1.f + 0.f);
                        t += (axis == 0 ? Vec3(side1 * -1.f * 1.f, 0, 0) : Vec3(0, 0, side1 * -1.f * 1.f));
                        if (!Busy(t)) Tree(At(t), t, dice);
                    }
                }
            }
        }
    }

    // Spots that must stay clear of trees: the forecourts of the station, the hospital door, the
    // petrol station's entrance.
    static bool Busy(Vec3 p) {
        auto in = [&](float x0, float z0, float x1, float z1) {
            return p.x > x0 && p.x < x1 && p.z > z0 && p.z < z1;
        };
        return in(-58.f, 6.f, -50.f, 54.f) || in(80.f, 50.f, 104.f, 58.f) || in(6.f, -118.f, 54.f, -110.f);
    }

    void ParkedCars() {
        // Cars along the kerb of a few quiet streets, nose to tail, in the lane by the kerb.
        struct Row {
            bool alongZ;
            float street, from, to, side;
        };
        const Row rows[] = {{false, -60.f, -50.f, -10.f, -1.f},  {false, 60.f, -110.f, -70.f, 1.f},
                            {true, 120.f, -50.f, -10.f, -1.f},   {true, -120.f, 70.f, 110.f, 1.f},
                            {false, 120.f, 10.f, 50.f, -1.f},    {true, 60.f, -50.f, -20.f, 1.f},
                            {false, -120.f, -110.f, -70.f, 1.f}, {true, -60.f, -110.f, -80.f, -1.f}};
        Dice dice(99);
        for (const Row& r : rows) {
            for (float l = r.from; l + 5.f <= r.to; l += dice.Range(6.5f, 11.f)) {
                float off = r.street + r.side * (kHalfRoad - 1.6f);
                Vec3 p = r.alongZ ? Vec3(off, 0.f, l + 2.5f) : Vec3(l + 2.5f, 0.f, off);
                float yaw = r.alongZ ? (r.side > 0 ? 0.f : 180.f) : (r.side > 0 ? 270.f : 90.f);
                Car(At(p), p, yaw,
                    kCarPaints[static_cast<size_t>(dice.Range(0, static_cast<int>(kCarPaints.size())))],
                    false, {});
            }
        }
    }

    void Edges() {
        // Invisible walls at the end of the fields keep cars and robots in the world.
        const float h = 200.f, e = kWorldEdge - 20.f;
        buildings_.push_back({Vec3(0, h * 0.5f, e + 1.f), Vec3(2.f * e, h, 2.f)});
        buildings_.push_back({Vec3(0, h * 0.5f, -e - 1.f), Vec3(2.f * e, h, 2.f)});
        buildings_.push_back({Vec3(e + 1.f, h * 0.5f, 0), Vec3(2.f, h, 2.f * e)});
        buildings_.push_back({Vec3(-e - 1.f, h * 0.5f, 0), Vec3(2.f, h, 2.f * e)});
        // A few trees in the fields round the city.
        Dice dice(4242);
        for (int k = 0; k < 40; ++k) {
            Vec3 p(dice.Range(-300.f, 300.f), 0.f, dice.Range(-300.f, 300.f));
            if (std::abs(p.x) < 150.f && std::abs(p.z) < 150.f) continue;
            if (std::abs(p.x) < 60.f) continue;  // the open fields north and south stay open
            if (NearPond(Vec2(p.x, p.z), 4.f)) continue;
            Tree(StreetMesh(), p + Vec3(0, kKerb * 0.f, 0), dice);
        }
    }

    void Points() {
        auto add = [&](const std::string& n, Vec3 p, float yaw) { points_.push_back({n, p, yaw}); };
        add("Start", {0.f, 0.f, -100.f}, 0.f);
        add("CarStart", {0.f, 0.f, -108.f}, 0.f);
        add("CityCentre", {0.f, 0.f, 0.f}, 0.f);
        add("PoliceStation", {-46.f, kKerb, 40.f}, 270.f);
        add("PoliceYard", {-46.f, kKerb, 32.f}, 270.f);
        add("Hospital", {92.f, kKerb, 49.f}, 0.f);
        add("HospitalBay", {106.f, kKerb, 34.f}, 0.f);
        add("PetrolStation", {34.f, kKerb, -98.f}, 180.f);
        add("PetrolShop", {20.f, kKerb, -86.f}, 180.f);
        add("Park", {30.f, kKerb, 30.f - 5.f}, 0.f);
        add("Plaza", {-30.f, kKerb, -30.f - 6.f}, 0.f);
        add("TowerBase", {-30.f, kKerb, 76.f}, 180.f);
        add("RoofTop", {-30.f, kKerb + 60.4f, 90.f}, 180.f);
        add("NorthField", {0.f, 0.f, 175.f}, 0.f);
        add("SouthField", {0.f, 0.f, -175.f}, 180.f);
        for (int k = 0; k < 8; ++k) {
            float a = static_cast<float>(k) * 45.f;
            Vec3 p = Vec3(0.f, 0.f, 175.f) + eng::Euler(0.f, a, 0.f) * Vec3(0.f, 0.f, 50.f);
            add("Spawn" + std::to_string(k), p, a + 180.f);
        }
    }

    std::array<eng::MeshBuilder, 5> chunks_;
    std::array<eng::MeshBuilder, 5> grounds_;
    std::vector<Vec3> lampHeads_;
    // The ground the block being planned stands on, for the shade round its buildings.
    Color groundColour_ = kYard;
    Vec2 plotLo_{-1e9f}, plotHi_{1e9f};
    std::vector<Solid> ground_, buildings_, props_;
    std::vector<ScenePoint> points_;
};

const CityModel& Model() {
    static const CityModel model = CityPlanner().Plan();
    return model;
}

// One object holding many box colliders (statics do not move, so they need no object each).
void Colliders(eng::GameObject* parent, const char* name, const std::vector<Solid>& solids, int layer,
               const char* tag) {
    eng::GameObject* o = eng::GameObject::Create(name, parent);
    o->layer = layer;
    o->SetTag(tag);
    for (const Solid& s : solids) {
        auto* box = o->AddComponent<eng::BoxCollider>();
        box->center = s.centre;
        box->size = s.size;
    }
}

}  // namespace

// Whether the level about to start is played at dusk (the menu's city is always by day).
bool AtDusk() {
    if (!GameConstants::PlayLevel) return false;
    return LevelAtDusk(GameConstants::currentLevel);
}

// The city's materials by day or at dusk: they are shared by every load, so each load sets them.
void SetFacades(const CityModel& model, bool dusk) {
    static const eng::TexturePtr day[2] = {model.materials[kOffice]->mainTexture,
                                           model.materials[kFlats]->mainTexture};
    static const eng::TexturePtr evening[2] = {FacadeTexture("OfficeWindowsDusk", true, true),
                                               FacadeTexture("FlatWindowsDusk", false, true)};
    const int slots[2] = {kOffice, kFlats};
    for (int i = 0; i < 2; ++i) {
        eng::Material& m = *model.materials[static_cast<size_t>(slots[i])];
        m.mainTexture = dusk ? evening[i] : day[i];
        m.mainTextureScale = Vec2(dusk ? 0.25f : 1.f);
        m.SetFloat("_WindowGlow", dusk ? 0.6f : 0.f);
    }
    // Lamps and signs shine through the bloom at dusk.
    model.materials[kGlow]->glow = dusk ? 1.f : 0.f;
}

// A low orange sun under a darkening sky, the haze warm, the shade blue; pools of lamplight on the
// streets. Kept bright enough that every street and figure still reads.
void Dusk(eng::GameObject* env, eng::Light* sun, const CityModel& model) {
    SetFacades(model, true);
    sun->transform().SetLocalRotation(eng::Euler(16.f, -62.f, 0.f));
    sun->color = Color(1.f, 0.66f, 0.4f);
    sun->intensity = 0.95f;
    sun->shadowStrength = 0.55f;
    eng::SkyAndFog::skyTop = Color(0.13f, 0.16f, 0.36f);
    eng::SkyAndFog::skyHorizon = Color(0.93f, 0.58f, 0.4f);
    eng::SkyAndFog::skyBottom = Color(0.26f, 0.22f, 0.24f);
    eng::SkyAndFog::fogColor = Color(0.7f, 0.5f, 0.45f);
    eng::SkyAndFog::fogStart = 90.f;
    eng::SkyAndFog::fogEnd = 380.f;
    eng::SkyAndFog::ambientLight = Color(0.36f, 0.36f, 0.5f);
    static const eng::MaterialPtr pool = [] {
        auto m = eng::Material::Create("LampPool", Color(1.f, 0.82f, 0.5f, 0.3f));
        m->mainTexture = SoftDot("lamp-pool");
        m->transparent = true;
        m->unlit = true;
        m->renderQueue = 2900;
        return m;
    }();
    eng::GameObject* pools = eng::GameObject::Create("LampLight", env);
    auto* r = pools->AddComponent<eng::MeshRenderer>(model.lampPools, pool);
    r->castShadows = false;
    r->receiveShadows = false;
}

void BuildCity(GamePlayRefs& refs) {
    NameSceneLayers();
    const CityModel& model = Model();
    SetFacades(model, false);
    eng::GameObject* env = refs.environment;

    eng::GameObject* city = eng::GameObject::Create("City", env);
    for (const CityModel::Part& p : model.renderers) {
        eng::GameObject* part = eng::GameObject::Create(p.name, city);
        auto* r = part->AddComponent<eng::MeshRenderer>(p.mesh);
        r->sharedMaterials = model.materials;
        r->castShadows = p.castsShadows;
    }

    eng::GameObject* solids = eng::GameObject::Create("Colliders", env);
    Colliders(solids, "Ground", model.ground, kGroundLayer, "Envirenment");
    Colliders(solids, "Buildings", model.buildings, kBuildingLayer, "Envirenment");
    Colliders(solids, "Props", model.props, kPropLayer, "Untagged");

    eng::GameObject* sun = eng::GameObject::Create("Sun", env);
    sun->transform().SetLocalRotation(eng::Euler(52.f, -38.f, 0.f));
    auto* light = sun->AddComponent<eng::Light>();
    light->type = eng::Light::Type::Directional;
    light->color = Color(1.f, 0.96f, 0.88f);
    light->intensity = 1.15f;
    light->shadows = eng::Light::Shadows::Soft;
    light->shadowStrength = 0.65f;

    eng::SkyAndFog::skyTop = Color(0.27f, 0.48f, 0.82f);
    eng::SkyAndFog::skyHorizon = Color(0.78f, 0.85f, 0.93f);
    eng::SkyAndFog::skyBottom = Color(0.45f, 0.47f, 0.42f);
    eng::SkyAndFog::fog = true;
    eng::SkyAndFog::fogColor = Color(0.76f, 0.83f, 0.91f);
    eng::SkyAndFog::fogStart = 110.f;
    eng::SkyAndFog::fogEnd = 420.f;
    eng::SkyAndFog::ambientLight = Color(0.46f, 0.48f, 0.54f);
    eng::SkyAndFog::ambientIntensity = 1.f;

    eng::GameObject* points = eng::GameObject::Create("Points", env);
    for (const ScenePoint& p : model.points) {
        eng::GameObject* o = eng::GameObject::Create(p.name, points);
        o->transform().SetLocalPosition(p.position);
        o->transform().SetLocalRotation(eng::Euler(0.f, p.yaw, 0.f));
        refs.named["Points/" + p.name] = o;
    }
    if (AtDusk()) Dusk(env, light, model);
    BuildHazards(refs);
}

}  // namespace content
