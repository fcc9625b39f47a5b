// Fuzz target: the mesh reader and the mesh, collider and animation template fields
// over arbitrary bytes, and ray casts against whatever mesh was read. The first
// byte picks what the rest becomes:
//   0  mesh JSON as it is (also as a bundle's mesh asset, loaded by its types);
//   1  a valid mesh built from the bytes: vertices of small signed numbers and
//      triangles of indices taken modulo the vertex count;
//   2  a template of one object whose component and field the next two bytes pick
//      from the new kinds, the field's value the rest as JSON text, in a bundle
//      that also holds a good mesh and material the value may name.
// Every mesh read gets a mesh collider on an object placed, turned and scaled from
// the last bytes, and rays from the bytes and toward the front of its first
// triangles. A hit must lie on the ray at its distance, on one of the mesh's
// triangles (within a tolerance that grows with the coordinates), and face the ray.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "platform/Animation.h"
#include "platform/AssetBundle.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Mesh.h"
#include "platform/Physics.h"
#include "platform/Template.h"

namespace {
struct D3 {
    double x, y, z;
};
D3 Of(const Engine::Vector3& v) { return {v.x, v.y, v.z}; }
D3 Sub(D3 a, D3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
double Dot(D3 a, D3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
D3 Mul(D3 a, double s) { return {a.x * s, a.y * s, a.z * s}; }
D3 Add(D3 a, D3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }

// The distance from p to the triangle abc (its closest point, by region).
double DistanceToTriangle(D3 p, D3 a, D3 b, D3 c) {
    const D3 ab = Sub(b, a), ac = Sub(c, a), ap = Sub(p, a);
    const double d1 = Dot(ab, ap), d2 = Dot(ac, ap);
    D3 q;
    if (d1 <= 0 && d2 <= 0) {
        q = a;
    } else {
        const D3 bp = Sub(p, b);
        const double d3 = Dot(ab, bp), d4 = Dot(ac, bp);
        const D3 cp = Sub(p, c);
        const double d5 = Dot(ab, cp), d6 = Dot(ac, cp);
        const double vc = d1 * d4 - d3 * d2, vb = d5 * d2 - d1 * d6, va = d3 * d6 - d5 * d4;
        if (d3 >= 0 && d4 <= d3) q = b;
        else if (d6 >= 0 && d5 <= d6) q = c;
        else if (vc <= 0 && d1 >= 0 && d3 <= 0) q = Add(a, Mul(ab, d1 / (d1 - d3)));
        else if (vb <= 0 && d2 >= 0 && d6 <= 0) q = Add(a, Mul(ac, d2 / (d2 - d6)));
        else if (va <= 0 && d4 - d3 >= 0 && d5 - d6 >= 0) q = Add(b, Mul(Sub(c, b), (d4 - d3) / ((d4 - d3) + (d5 - d6))));
        else {
            const double denom = va + vb + vc;
            q = Add(a, Add(Mul(ab, vb / denom), Mul(ac, vc / denom)));
        }
    }
    const D3 d = Sub(p, q);
    return std::sqrt(Dot(d, d));
}

bool Finite(const Engine::Vector3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

[[noreturn]] void Fail(const char* what) {
    std::fprintf(stderr, "fuzz_mesh: %s\n", what);
    std::abort();
}

// The hit of a ray against the collider's mesh, checked as the header says.
void CheckHit(const Engine::Ray& ray, const Engine::RaycastHit& hit, const Engine::Transform& t,
              const Engine::Mesh& mesh) {
    if (!std::isfinite(hit.distance) || hit.distance < 0) Fail("distance");
    if (!Finite(hit.point) || !Finite(hit.normal)) Fail("values");
    double scale = 1 + std::sqrt(Dot(Of(ray.origin), Of(ray.origin))) + hit.distance;
    const auto& v = mesh.vertices();
    std::vector<D3> world(v.size());
    for (size_t i = 0; i < v.size(); ++i) {
        world[i] = Of(t.TransformPoint(v[i]));
        scale = std::max({scale, std::fabs(world[i].x), std::fabs(world[i].y), std::fabs(world[i].z)});
    }
    // Beyond that the single-precision sums may be off by more than any fair bound.
    if (scale > 1e6) return;
    const double tol = 1e-3 * scale;
    const D3 along = Sub(Of(hit.point), Of(ray.GetPoint(hit.distance)));
    if (std::sqrt(Dot(along, along)) > tol) Fail("point off the ray");
    const float n = hit.normal.magnitude();
    if (std::fabs(n - 1) > 1e-3f && n != 0) Fail("normal length");
    if (Engine::Vector3::Dot(hit.normal, ray.direction) > 1e-3f) Fail("a back face");
    const auto& tri = mesh.triangles();
    double nearest = INFINITY;
    for (size_t i = 0; i + 2 < tri.size(); i += 3)
        nearest = std::min(nearest, DistanceToTriangle(Of(hit.point), world[static_cast<size_t>(tri[i])],
                                                       world[static_cast<size_t>(tri[i + 1])],
                                                       world[static_cast<size_t>(tri[i + 2])]));
    if (nearest > tol) Fail("point off the mesh");
}

float Byte(const uint8_t* data, size_t size, size_t at, float lo, float hi) {
    const uint8_t b = size ? data[at % size] : 0;
    return lo + (hi - lo) * static_cast<float>(b) / 255.0f;
}

// Ray casts against the mesh on an object placed from the bytes.
void CastAt(const std::shared_ptr<Engine::Mesh>& mesh, const uint8_t* data, size_t size) {
    if (!mesh) return;
    static const uint8_t kZero = 0;
    if (size == 0) data = &kZero, size = 1;
    Engine::GameObject* go = Engine::GameObject::Create("fuzz");
    Engine::Transform* t = go->transform();
    t->setPosition({Byte(data, size, size - 1, -5, 5), Byte(data, size, size - 2, -5, 5), Byte(data, size, size - 3, -5, 5)});
    t->setRotation(Engine::Quaternion::Euler(Byte(data, size, size - 4, 0, 360), Byte(data, size, size - 5, 0, 360),
                                             Byte(data, size, size - 6, 0, 360)));
    const auto axis = [&](size_t at) {
        const float s = Byte(data, size, at, 0.25f, 4);
        return (data[at % size] & 1) ? -s : s;
    };
    t->setLocalScale({axis(size - 7), axis(size - 8), axis(size - 9)});
    auto* collider = go->AddComponent<Engine::MeshCollider>();
    collider->sharedMesh = mesh;

    std::vector<Engine::Ray> rays;
    for (size_t k = 0; k < 4; ++k)
        rays.emplace_back(Engine::Vector3{Byte(data, size, 3 * k, -20, 20), Byte(data, size, 3 * k + 1, -20, 20), -20},
                          Engine::Vector3{Byte(data, size, 3 * k + 2, -1, 1), Byte(data, size, 3 * k + 5, -1, 1), 1});
    // Toward the centre of each of the first triangles, from in front of it.
    const auto& v = mesh->vertices();
    const auto& tri = mesh->triangles();
    for (size_t i = 0; i + 2 < tri.size() && i < 24; i += 3) {
        const Engine::Vector3 a = t->TransformPoint(v[static_cast<size_t>(tri[i])]);
        const Engine::Vector3 b = t->TransformPoint(v[static_cast<size_t>(tri[i + 1])]);
        const Engine::Vector3 c = t->TransformPoint(v[static_cast<size_t>(tri[i + 2])]);
        const Engine::Vector3 centre = (a + b + c) * (1.0f / 3);
        Engine::Vector3 front = Engine::Vector3::Cross(b - a, c - a);
        if (!Finite(front) || !(front.sqrMagnitude() > 0)) continue;
        rays.emplace_back(centre + front * (3 / front.magnitude()), front * -1.0f);
    }
    for (const auto& ray : rays) {
        Engine::RaycastHit hit;
        if (Engine::Physics::Raycast(ray, hit, 1000)) {
            if (hit.collider != collider) Fail("another collider");
            CheckHit(ray, hit, *t, *mesh);
        }
    }
    Engine::Object::DestroyImmediate(go);
}

// A valid mesh of the bytes: up to 32 vertices of coordinates in [-4, 4), the rest
// indices.
std::string BuiltMesh(const uint8_t* data, size_t size) {
    const size_t n = std::min<size_t>(32, size / 4 + 1);
    std::string text = "{\"vertices\":[";
    for (size_t i = 0; i < n; ++i) {
        if (i) text += ",";
        text += "[";
        for (size_t k = 0; k < 3; ++k) {
            const int b = size ? static_cast<int8_t>(data[(3 * i + k) % size]) : 0;
            text += (k ? "," : "") + std::to_string(b / 32.0);
        }
        text += "]";
    }
    text += "],\"triangles\":[";
    const size_t count = size >= 3 * n ? (size - 3 * n) / 3 * 3 : 0;
    for (size_t i = 0; i < count; ++i) text += (i ? "," : "") + std::to_string(data[3 * n + i] % n);
    return text + "]}";
}

const char* const kGoodMesh =
    R"({"vertices":[[-0.5,-0.5,0],[-0.5,0.5,0],[0.5,0.5,0],[0.5,-0.5,0]],"triangles":[0,1,2,0,2,3]})";

// One object with a component of the new kinds and one field of it.
std::string TemplateOf(const uint8_t* data, size_t size) {
    static const struct {
        const char* type;
        const char* fields[4];
    } kinds[] = {
        {"Engine.MeshFilter", {"sharedMesh", "sharedMesh", "sharedMesh", "sharedMesh"}},
        {"Engine.MeshRenderer", {"sharedMaterial", "sortingLayerName", "sortingOrder", "sharedMaterial"}},
        {"Engine.MeshCollider", {"sharedMesh", "sharedMesh", "sharedMesh", "sharedMesh"}},
        {"Engine.SphereCollider", {"center", "radius", "center", "radius"}},
        {"Engine.Animation", {"clipLength", "playAutomatically", "clipLength", "playAutomatically"}},
    };
    if (size < 2) return "{}";
    const auto& kind = kinds[data[0] % std::size(kinds)];
    const std::string value(reinterpret_cast<const char*>(data + 2), size - 2);
    // The filter beside every component, so that a collider without a mesh finds one.
    return std::string(R"({"name":"fuzz","components":[{"type":"Engine.MeshFilter","fields":{"sharedMesh":{"asset":"good"}}},)") +
           R"({"type":")" + kind.type + R"(","fields":{")" + kind.fields[data[1] % 4] + "\":" + value + "}}]}";
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool ready = [] {
        Engine::Debug::SetStderrSink(false);
        Engine::RegisterMeshTypes();
        Engine::RegisterPhysicsTypes();
        Engine::RegisterAnimationTypes();
        return true;
    }();
    (void)ready;
    Engine::SetTemplateLimits({16, 200});
    if (size == 0) return 0;
    const uint8_t* rest = data + 1;
    const size_t n = size - 1;
    std::string error;
    switch (data[0] % 3) {
        case 0: {
            const std::string_view text(reinterpret_cast<const char*>(rest), n);
            CastAt(Engine::Mesh::FromJson(text, error), rest, n);
            Engine::BundleWriter w("fuzz/mesh.vantor3d");
            w.Add("assets/fuzz/input.mesh", "mesh", std::vector<uint8_t>(rest, rest + n));
            if (auto bundle = Engine::AssetBundle::LoadFromMemory(w.Build())) {
                CastAt(bundle->LoadAsset<Engine::Mesh>("assets/fuzz/input"), rest, n);
                (void)bundle->LoadAsset("input", "Object");
                (void)bundle->LoadAsset<Engine::TextAsset>("input.mesh");
                bundle->Unload(true);
            }
            break;
        }
        case 1: {
            auto mesh = Engine::Mesh::FromJson(BuiltMesh(rest, n), error);
            if (!mesh) Fail("a built mesh is refused");
            CastAt(mesh, rest, n);
            mesh->RecalculateNormals();
            CastAt(mesh, rest, n);
            break;
        }
        default: {
            Engine::BundleWriter w("fuzz/level.vantor3d");
            w.Add("assets/fuzz/good.mesh", "mesh", std::vector<uint8_t>(kGoodMesh, kGoodMesh + std::strlen(kGoodMesh)));
            const std::string mat = R"({"shader":"Standard","color":[1,1,1,1]})";
            w.Add("assets/fuzz/skin.mat", "material", std::vector<uint8_t>(mat.begin(), mat.end()));
            const std::string node = TemplateOf(rest, n);
            w.Add("assets/fuzz/piece.prefab", "prefab", std::vector<uint8_t>(node.begin(), node.end()));
            auto bundle = Engine::AssetBundle::LoadFromMemory(w.Build());
            if (!bundle) break;
            if (auto piece = bundle->LoadAsset<Engine::GameObject>("piece")) {
                Engine::GameObject* go = Engine::GameObject::Instantiate(piece.get());
                if (auto* r = go->GetComponent<Engine::MeshRenderer>()) (void)r->bounds(), (void)r->material();
                Engine::RaycastHit hit;
                (void)Engine::Physics::Raycast(Engine::Ray({0, 0, -10}, {0, 0, 1}), hit);
                if (auto* a = go->GetComponent<Engine::Animation>()) (void)a->Play(), (void)a->isPlaying();
                Engine::EngineLoop::Step();
                std::shared_ptr<Engine::Mesh> mesh;
                if (auto* f = go->GetComponent<Engine::MeshFilter>()) mesh = f->mesh();
                Engine::Object::DestroyImmediate(go);
                CastAt(mesh, rest, n);
            }
            bundle->Unload(true);
            break;
        }
    }
    Engine::EngineLoop::ResetForTests();
    return 0;
}
