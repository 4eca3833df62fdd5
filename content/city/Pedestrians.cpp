#include "content/city/Pedestrians.h"

#if __has_include("content/people/People.h")
#include "content/people/People.h"
#else
#include <array>

#include "content/city/Geometry.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#endif

namespace content {

#if __has_include("content/people/People.h")

eng::GameObject* AddWalker(eng::GameObject* parent, const std::string& name, int index, eng::Vec3 feet,
                           float yawDeg) {
    return AddPerson(parent, name, CivilianLook(index), PersonPose::Walking, feet, yawDeg);
}

#else

// Until the city's people are in: a plain figure of one mesh, coloured by its index.
eng::GameObject* AddWalker(eng::GameObject* parent, const std::string& name, int index, eng::Vec3 feet,
                           float yawDeg) {
    // The mesh and the four materials are made on the first call and shared by later walkers. The
    // figure's base is at y = 0, so the object's position is where the feet go.
    static const eng::MeshPtr mesh = [] {
        eng::MeshBuilder b;
        geo::AddBox(b, {0, 0.45f, 0}, {0.34f, 0.9f, 0.2f}, geo::Rgb(50, 56, 80), 0);
        geo::AddBox(b, {0, 1.2f, 0}, {0.42f, 0.6f, 0.24f}, eng::Color::White(), 0);
        geo::AddShape(b, eng::Mesh::Sphere(0.13f, 8, 6), {0, 1.65f, 0}, eng::Quat(1, 0, 0, 0), eng::Vec3(1.f),
                      geo::Rgb(222, 180, 150), 0);
        return eng::MeshPtr(b.Build("Walker"));
    }();
    static const std::array<eng::MaterialPtr, 4> shirts{
        eng::Material::Create("WalkerRed", geo::Rgb(190, 60, 50)),
        eng::Material::Create("WalkerBlue", geo::Rgb(60, 100, 180)),
        eng::Material::Create("WalkerGreen", geo::Rgb(70, 140, 80)),
        eng::Material::Create("WalkerYellow", geo::Rgb(220, 190, 70))};
    eng::GameObject* o = eng::GameObject::Create(name, parent);
    o->transform().SetPosition(feet);
    o->transform().SetRotation(eng::Euler(0.f, yawDeg, 0.f));
    // Indices wrap round the four shirts: 5 gives 1, the blue one.
    o->AddComponent<eng::MeshRenderer>(mesh, shirts[static_cast<size_t>(index) % shirts.size()]);
    return o;
}

#endif

}  // namespace content
