// Meshes, materials, renderers and cameras as the drawing front end and the game read them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/TrailRenderer.h"

using namespace eng;

namespace {

class RenderTest : public ::testing::Test {
  protected:
    void SetUp() override {
        Engine::ResetForTests();
        SceneManager::Register("empty", [](Scene&) {});
        SceneManager::LoadNow("empty");
        Camera::SetScreenSize(800, 600);
    }
    void TearDown() override {
        Engine::ResetForTests();
        Camera::SetScreenSize(1280, 720);
    }
};

void ExpectVec(Vec3 actual, Vec3 expected, float tol = 1e-4f) {
    EXPECT_NEAR(actual.x, expected.x, tol);
    EXPECT_NEAR(actual.y, expected.y, tol);
    EXPECT_NEAR(actual.z, expected.z, tol);
}

// Every triangle turns the way its vertex normals point; on closed shapes the normals point away
// from the centre.
void ExpectWellFormed(const Mesh& m, bool closed) {
    std::string error;
    ASSERT_TRUE(m.Validate(&error)) << error;
    ASSERT_GT(m.triangleCount(), 0);
    Vec3 centre = m.bounds().center();
    for (size_t i = 0; i < m.indices.size(); i += 3) {
        uint32_t a = m.indices[i], b = m.indices[i + 1], c = m.indices[i + 2];
        Vec3 face = glm::cross(m.positions[b] - m.positions[a], m.positions[c] - m.positions[a]);
        Vec3 normals = m.normals[a] + m.normals[b] + m.normals[c];
        ASSERT_GT(glm::dot(face, normals), 0.f) << m.name << " triangle " << i / 3 << " is inside out";
    }
    for (size_t i = 0; i < m.positions.size(); ++i) {
        ASSERT_NEAR(glm::length(m.normals[i]), 1.f, 1e-4f) << m.name;
        if (closed) {
            ASSERT_GE(glm::dot(m.normals[i], m.positions[i] - centre), -1e-4f) << m.name << " vertex " << i;
        }
    }
}

}  // namespace

TEST(Mesh, UnitBoxHas24Vertices36IndicesAndHalfUnitBounds) {
    MeshPtr box = Mesh::Box();
    EXPECT_EQ(box->vertexCount(), 24);
    EXPECT_EQ(box->indices.size(), 36u);
    ExpectVec(box->bounds().min, Vec3(-0.5f));
    ExpectVec(box->bounds().max, Vec3(0.5f));
    ExpectWellFormed(*box, true);
    // Built once: the same parameters give the same shared mesh.
    EXPECT_EQ(Mesh::Box(), box);
    EXPECT_NE(Mesh::Box(Vec3(2.f)), box);
}

TEST(Mesh, FactoriesAreWellFormedWithTheirNominalBounds) {
    struct Case {
        const char* what;
        std::function<MeshPtr()> make;
        Vec3 min, max;
        bool closed;
    };
    const Case cases[] = {
        {"plane", [] { return Mesh::Plane(10, 4, 3); }, {-5, 0, -2}, {5, 0, 2}, false},
        {"quad", [] { return Mesh::Quad(2, 1); }, {-1, -0.5f, 0}, {1, 0.5f, 0}, false},
        {"cylinder", [] { return Mesh::Cylinder(0.5f, 2, 24); }, {-0.5f, -1, -0.5f}, {0.5f, 1, 0.5f}, true},
        {"cone", [] { return Mesh::Cone(0.5f, 1, 24); }, {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}, true},
        {"sphere",
         [] { return Mesh::Sphere(0.5f, 24, 16); },
         {-0.5f, -0.5f, -0.5f},
         {0.5f, 0.5f, 0.5f},
         true},
        {"capsule",
         [] { return Mesh::Capsule(0.5f, 3, 24); },
         {-0.5f, -1.5f, -0.5f},
         {0.5f, 1.5f, 0.5f},
         true},
        // Axle along X: tyre half width 0.125 plus a hub of 0.03 on each side.
        {"wheel",
         [] { return Mesh::Wheel(0.4f, 0.25f, 0.18f, 0.03f, 24); },
         {-0.155f, -0.4f, -0.4f},
         {0.155f, 0.4f, 0.4f},
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        MeshPtr m = c.make();
        ExpectVec(m->bounds().min, c.min);
        ExpectVec(m->bounds().max, c.max);
        ExpectWellFormed(*m, c.closed);
    }
    // The quad faces a camera looking along +Z.
    EXPECT_LT(Mesh::Quad()->normals[0].z, 0.f);
}

TEST(Mesh, BuilderMergesPlacedPartsWithColoursAndMaterialSlots) {
    MeshBuilder b;
    const Mesh& box = *Mesh::Box();
    b.Add(box, Vec3(-1, 0, 0), Quat(1, 0, 0, 0), Vec3(1.f), Color(1, 0, 0), 0);
    b.Add(box, Vec3(1, 0, 0), Euler(0, 45, 0), Vec3(1.f), Color(0, 0, 1), 1);
    // A mirrored part must not come out inside out.
    b.Add(*Mesh::Cone(), Vec3(0, 2, 0), Quat(1, 0, 0, 0), Vec3(-1, 1, 1), Color::White(), 0);
    auto m = b.Build("robot");

    int coneVerts = Mesh::Cone()->vertexCount();
    EXPECT_EQ(m->vertexCount(), 48 + coneVerts);
    ASSERT_EQ(m->colors.size(), m->positions.size());
    EXPECT_EQ(m->colors[0], Color(1, 0, 0));
    EXPECT_EQ(m->colors[24], Color(0, 0, 1));
    ASSERT_EQ(m->submeshCount(), 2);
    EXPECT_EQ(m->GetSubmesh(1).indexCount, 36u);
    EXPECT_EQ(m->GetSubmesh(0).indexCount, m->indices.size() - 36u);
    // Slot 1 holds exactly the second box's vertices.
    Mesh::Submesh s1 = m->GetSubmesh(1);
    for (uint32_t i = s1.indexStart; i < s1.indexStart + s1.indexCount; ++i) {
        EXPECT_GE(m->indices[i], 24u);
        EXPECT_LT(m->indices[i], 48u);
    }
    EXPECT_NEAR(m->bounds().min.x, -1.5f, 1e-4f);
    EXPECT_NEAR(m->bounds().max.x, 1.f + std::sqrt(0.5f), 1e-4f);  // the turned box's corner
    EXPECT_NEAR(m->bounds().max.y, 2.5f, 1e-4f);
    ExpectWellFormed(*m, false);
}

TEST_F(RenderTest, SharedMaterialChangesEveryRendererAndAnInstanceOnlyItsOwn) {
    auto mat = Material::Create("robotBody");
    auto tex = Texture::Solid("body1", 2, 2, 255, 0, 0);
    auto* a = GameObject::Create("a")->AddComponent<MeshRenderer>(Mesh::Box(), mat);
    auto* b = GameObject::Create("b")->AddComponent<MeshRenderer>(Mesh::Box(), mat);

    mat->SetTexture("_MainTex", tex);
    mat->SetColor("_Color", Color(0, 1, 0, 1));
    EXPECT_EQ(b->sharedMaterial()->mainTexture, tex);
    EXPECT_EQ(b->sharedMaterial()->GetColor("_Color"), Color(0, 1, 0, 1));
    EXPECT_EQ(mat->GetTexture("_DetailTex"), nullptr);
    mat->SetColor("_RimColor", Color(1, 0, 1));
    EXPECT_EQ(mat->GetColor("_RimColor"), Color(1, 0, 1));

    MaterialPtr own = a->material();
    EXPECT_NE(own, mat);
    EXPECT_EQ(a->material(), own);  // made once
    own->color = Color(1, 1, 0);
    EXPECT_EQ(mat->color, Color(0, 1, 0, 1));
    EXPECT_EQ(b->sharedMaterial(), mat);
    EXPECT_EQ(own->mainTexture, tex);
}

TEST_F(RenderTest, RendererListHoldsOnlyVisibleLiveRenderers) {
    auto* root = GameObject::Create("car");
    auto* body = root->AddComponent<MeshRenderer>(Mesh::Box());
    auto* wheel = GameObject::Create("wheel", root)->AddComponent<MeshRenderer>(Mesh::Wheel());
    auto has = [](Renderer* r) {
        const auto& all = Renderer::All();
        return std::find(all.begin(), all.end(), r) != all.end();
    };
    EXPECT_TRUE(has(body));
    EXPECT_TRUE(has(wheel));

    body->SetEnabled(false);  // the muzzle flash switched off
    EXPECT_FALSE(has(body));
    body->SetEnabled(true);
    EXPECT_TRUE(has(body));

    root->SetActive(false);
    EXPECT_TRUE(Renderer::All().empty());
    root->SetActive(true);
    EXPECT_EQ(Renderer::All().size(), 2u);

    GameObject* copy = Instantiate(root, Vec3(10, 0, 0), Quat(1, 0, 0, 0));
    EXPECT_EQ(Renderer::All().size(), 4u);
    auto* copyBody = copy->GetComponent<MeshRenderer>();
    ExpectVec(copyBody->bounds().min, Vec3(9.5f, -0.5f, -0.5f));

    Destroy(root);
    Engine::Frame(1.0 / 60);
    EXPECT_EQ(Renderer::All().size(), 2u);
    EXPECT_TRUE(has(copyBody));
    SceneManager::Unload();
    EXPECT_TRUE(Renderer::All().empty());
}

TEST_F(RenderTest, CameraProjectsAPointInFrontToTheScreenCentre) {
    auto* go = GameObject::Create("cam");
    auto* cam = go->AddComponent<Camera>();
    cam->fieldOfView = 60;

    Vec3 centre = cam->WorldToScreenPoint(Vec3(0, 0, 10));
    ExpectVec(centre, Vec3(400, 300, 10));
    EXPECT_GT(cam->WorldToScreenPoint(Vec3(1, 0, 10)).x, 400.f);  // +X is to the right
    EXPECT_GT(cam->WorldToScreenPoint(Vec3(0, 1, 10)).y, 300.f);  // +Y is up
    // Half the vertical field of view above the axis lands on the top edge.
    float up = 10.f * std::tan(glm::radians(30.f));
    EXPECT_NEAR(cam->WorldToScreenPoint(Vec3(0, up, 10)).y, 600.f, 0.01f);
    EXPECT_LT(cam->WorldToScreenPoint(Vec3(0, 0, -5)).z, 0.f);  // behind

    // A placed and turned camera: what it looks at is in the centre, and screen points map back.
    go->transform().SetPosition(Vec3(3, 4, -7));
    go->transform().LookAt(Vec3(-2, 1, 5));
    ExpectVec(cam->WorldToScreenPoint(Vec3(-2, 1, 5)), Vec3(400, 300, glm::length(Vec3(-5, -3, 12))), 1e-2f);
    Camera::Ray ray = cam->ScreenPointToRay(Vec2(400, 300));
    ExpectVec(ray.direction, go->transform().forward());
    Vec3 p(1, 2, 3);
    ExpectVec(cam->ScreenToWorldPoint(cam->WorldToScreenPoint(p)), p, 1e-3f);

    // The projection and view matrices agree with the screen mapping.
    Vec4 clip = cam->viewProjectionMatrix() * Vec4(-2, 1, 5, 1);
    EXPECT_NEAR(clip.x / clip.w, 0.f, 1e-4f);
    EXPECT_NEAR(clip.y / clip.w, 0.f, 1e-4f);
    EXPECT_GT(clip.z / clip.w, -1.f);
    EXPECT_LT(clip.z / clip.w, 1.f);
}

TEST_F(RenderTest, TopCameraIsTheHighestDepthAndMainIsTheTaggedOne) {
    auto make = [](const char* name, float depth, const char* tag) {
        auto* go = GameObject::Create(name);
        go->SetTag(tag);
        auto* c = go->AddComponent<Camera>();
        c->depth = depth;
        return c;
    };
    EXPECT_EQ(Camera::Top(), nullptr);
    EXPECT_EQ(Camera::main(), nullptr);
    Camera* mainCam = make("mainCam", 0, "MainCamera");
    Camera* robotCam = make("robotCam", 1, "Untagged");
    Camera* cutScene = make("cutSceneCam", 5, "Untagged");
    EXPECT_EQ(Camera::Top(), cutScene);
    EXPECT_EQ(Camera::main(), mainCam);

    cutScene->gameObject()->SetActive(false);  // the cut-scene ends
    EXPECT_EQ(Camera::Top(), robotCam);
    Camera* carCam = make("drivoCamera", 1, "Untagged");
    EXPECT_EQ(Camera::Top(), carCam);  // equal depth: the one switched on last
    carCam->SetEnabled(false);
    EXPECT_EQ(Camera::Top(), robotCam);
    mainCam->SetEnabled(false);
    EXPECT_EQ(Camera::main(), nullptr);

    std::vector<Camera*> order = Camera::RenderOrder();
    ASSERT_EQ(order.size(), 1u);
    EXPECT_EQ(order[0], robotCam);
}

TEST_F(RenderTest, TrailKeepsThePointsOfItsLastSeconds) {
    auto* go = GameObject::Create("trail");
    auto* trail = go->AddComponent<TrailRenderer>();
    trail->time = 0.3f;
    trail->minVertexDistance = 0.5f;
    for (int i = 1; i <= 60; ++i) {  // 1 m a frame along X for a second
        go->transform().SetPosition(Vec3(static_cast<float>(i), 0, 0));
        Engine::Frame(1.0 / 60);
    }
    // 0.3 s of points, one a frame, the newest where the object is.
    EXPECT_NEAR(trail->positionCount(), 18, 1);
    EXPECT_EQ(trail->points().back().position, Vec3(60, 0, 0));
    EXPECT_LT(trail->points().front().age, 0.3f);

    go->transform().SetPosition(Vec3(60.2f, 0, 0));  // closer than minVertexDistance
    Engine::Frame(1.0 / 60);
    EXPECT_EQ(trail->points().back().position, Vec3(60, 0, 0));

    trail->emitting = false;
    for (int i = 0; i < 20; ++i) Engine::Frame(1.0 / 60);
    EXPECT_EQ(trail->positionCount(), 0);
}
