#include "platform/Physics.h"

#include <algorithm>
#include <cmath>

#include "platform/Camera.h"
#include "platform/Engine.h"
#include "platform/Fields.h"
#include "platform/Input.h"
#include "platform/Mesh.h"

namespace Engine {

namespace PhysicsState {
// Every collider that exists, in the order made (templates' too: they are skipped).
// Never destroyed: a collider held by a static (a cached template) may go after it.
std::vector<Collider*>& Colliders() {
    static auto* list = new std::vector<Collider*>;
    return *list;
}
// The collider the pointer went down over.
Ref<Collider>& Pressed() {
    static Ref<Collider> pressed;
    return pressed;
}
}  // namespace PhysicsState

namespace PhysicsMath {
// An object's world frame: world = o + x * p.x + y * p.y + z * p.z, and the rows of
// the inverse of the matrix [x y z].
struct Frame {
    Vector3 o, x, y, z;
    Vector3 r0, r1, r2;
    bool ok = false;

    Vector3 ToLocalDirection(const Vector3& d) const { return {Vector3::Dot(r0, d), Vector3::Dot(r1, d), Vector3::Dot(r2, d)}; }
    Vector3 ToLocalPoint(const Vector3& p) const { return ToLocalDirection(p - o); }
    // A local normal as a world normal (the inverse transpose), not normalised.
    Vector3 ToWorldNormal(const Vector3& n) const { return r0 * n.x + r1 * n.y + r2 * n.z; }
};

struct D3 {
    double x, y, z;
    static D3 Of(const Vector3& v) { return {v.x, v.y, v.z}; }
    D3 operator-(const D3& o) const { return {x - o.x, y - o.y, z - o.z}; }
    static double Dot(const D3& a, const D3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
    static D3 Cross(const D3& a, const D3& b) {
        return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
    }
};

bool Finite(const Vector3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

Frame FrameOf(const Transform& t) {
    Frame f;
    f.o = t.position();
    f.x = t.TransformPoint({1, 0, 0}) - f.o;
    f.y = t.TransformPoint({0, 1, 0}) - f.o;
    f.z = t.TransformPoint({0, 0, 1}) - f.o;
    const float det = Vector3::Dot(f.x, Vector3::Cross(f.y, f.z));
    // A flattened object (a scale axis of 0) has no inverse: it is hit by nothing.
    if (!(std::fabs(det) > 0) || !std::isfinite(det)) return f;
    const float inv = 1.0f / det;
    f.r0 = Vector3::Cross(f.y, f.z) * inv;
    f.r1 = Vector3::Cross(f.z, f.x) * inv;
    f.r2 = Vector3::Cross(f.x, f.y) * inv;
    f.ok = Finite(f.r0) && Finite(f.r1) && Finite(f.r2) && Finite(f.o);
    return f;
}

// False when the ray (o + t d, t from 0 to maxT) passes outside the box, widened a
// little against rounding: then it can meet none of the triangles inside it.
bool MeetsBox(const D3& o, const D3& d, const Bounds& box, double maxT) {
    const double c[3] = {box.center.x, box.center.y, box.center.z};
    const double e[3] = {box.extents.x, box.extents.y, box.extents.z};
    const double po[3] = {o.x, o.y, o.z}, pd[3] = {d.x, d.y, d.z};
    const double pad = 1e-5 * std::max({e[0], e[1], e[2], std::fabs(c[0]), std::fabs(c[1]), std::fabs(c[2])}) + 1e-9;
    double lo = 0, hi = maxT;
    for (int k = 0; k < 3; ++k) {
        const double a = c[k] - e[k] - pad, b = c[k] + e[k] + pad;
        if (pd[k] == 0) {
            if (po[k] < a || po[k] > b) return false;
            continue;
        }
        double t1 = (a - po[k]) / pd[k], t2 = (b - po[k]) / pd[k];
        if (t1 > t2) std::swap(t1, t2);
        lo = std::max(lo, t1);
        hi = std::min(hi, t2);
        if (lo > hi) return false;
    }
    return true;
}

Vector3 Normalised(const Vector3& v) {
    const float len = v.magnitude();
    return len > 0 && std::isfinite(len) ? v * (1.0f / len) : Vector3::zero();
}
}  // namespace PhysicsMath

Ray::Ray(const Vector3& o, const Vector3& d) : origin(o), direction(PhysicsMath::Normalised(d)) {}

Transform* RaycastHit::transform() const { return collider ? collider->transform() : nullptr; }

// ----- colliders -----

Collider::Collider() { PhysicsState::Colliders().push_back(this); }
Collider::Collider(const Collider& other) : Behaviour(other) { PhysicsState::Colliders().push_back(this); }
Collider::~Collider() {
    auto& list = PhysicsState::Colliders();
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
}

bool MeshCollider::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance) {
    if (!gameObject()) return false;
    if (!sharedMesh)
        if (const MeshFilter* filter = GetComponent<MeshFilter>()) sharedMesh = filter->currentMesh();
    const Mesh* mesh = sharedMesh.get();
    if (!mesh || mesh->triangles().empty()) return false;
    const PhysicsMath::Frame f = PhysicsMath::FrameOf(*transform());
    if (!f.ok) return false;
    // The ray in the object's space: the same parameter gives the same point, so
    // the distance along the (unit) world direction carries over.
    const Vector3 lo = f.ToLocalPoint(ray.origin), ld = f.ToLocalDirection(ray.direction);
    const auto& v = mesh->vertices();
    const auto& tri = mesh->triangles();
    const auto count = static_cast<int>(v.size());
    using PhysicsMath::D3;
    const D3 o = D3::Of(lo), d = D3::Of(ld);
    // The ray passes the box of the vertices: no triangle to test.
    if (!PhysicsMath::MeetsBox(o, d, mesh->vertexBounds(), maxDistance)) return false;
    const double dLength = std::sqrt(D3::Dot(d, d));
    bool found = false;
    double best = maxDistance;
    Vector3 bestNormal;
    // In double precision, so that the hit lies on its triangle also for slivers.
    for (size_t i = 0; i + 2 < tri.size(); i += 3) {
        const int ia = tri[i], ib = tri[i + 1], ic = tri[i + 2];
        if (ia < 0 || ib < 0 || ic < 0 || ia >= count || ib >= count || ic >= count) continue;
        const D3 a = D3::Of(v[static_cast<size_t>(ia)]);
        const D3 e1 = D3::Of(v[static_cast<size_t>(ib)]) - a, e2 = D3::Of(v[static_cast<size_t>(ic)]) - a;
        const D3 p = D3::Cross(d, e2);
        // det = -dot(direction, cross(e1, e2)): above 0 when the ray meets the front.
        // Below a billionth of its largest value the triangle has no area to speak of
        // or the ray runs along it: no hit.
        const double det = D3::Dot(e1, p);
        const double bound = std::sqrt(D3::Dot(e1, e1) * D3::Dot(e2, e2)) * dLength;
        if (!(det > 1e-9 * bound)) continue;
        const D3 s = o - a;
        const double u = D3::Dot(s, p);
        if (!(u >= 0 && u <= det)) continue;
        const D3 q = D3::Cross(s, e1);
        const double w = D3::Dot(d, q);
        if (!(w >= 0 && u + w <= det)) continue;
        const double t = D3::Dot(e2, q) / det;
        if (!(t >= 0 && (found ? t < best : t <= best))) continue;
        found = true;
        best = t;
        const D3 n = D3::Cross(e1, e2);
        const double len = std::sqrt(D3::Dot(n, n));
        bestNormal = {static_cast<float>(n.x / len), static_cast<float>(n.y / len), static_cast<float>(n.z / len)};
    }
    if (!found) return false;
    hit.collider = this;
    hit.distance = static_cast<float>(best);
    hit.point = ray.GetPoint(hit.distance);
    hit.normal = PhysicsMath::Normalised(f.ToWorldNormal(bestNormal));
    return true;
}

Vector3 SphereCollider::worldCenter() const {
    const Transform* t = transform();
    if (!t) return center;
    // A centre at the object's origin is its position (the same value, without the
    // rotation of a zero offset).
    return center.x == 0 && center.y == 0 && center.z == 0 ? t->position() : t->TransformPoint(center);
}

float SphereCollider::worldRadius() const {
    const Vector3 s = transform() ? transform()->lossyScale() : Vector3::one();
    return radius * std::max({std::fabs(s.x), std::fabs(s.y), std::fabs(s.z)});
}

bool SphereCollider::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance) {
    if (!gameObject()) return false;
    const Vector3 c = worldCenter();
    const float r = worldRadius();
    if (!(r > 0) || !std::isfinite(r) || !PhysicsMath::Finite(c)) return false;
    const Vector3 oc = ray.origin - c;
    const float c2 = oc.sqrMagnitude() - r * r;
    if (!(c2 > 0)) return false;  // from inside (or on) the sphere
    const float b = Vector3::Dot(oc, ray.direction);
    const float disc = b * b - c2;
    if (!(disc >= 0)) return false;
    const float t = -b - std::sqrt(disc);
    if (!(t >= 0 && t <= maxDistance)) return false;
    hit.collider = this;
    hit.distance = t;
    hit.point = ray.GetPoint(t);
    hit.normal = PhysicsMath::Normalised(hit.point - c);
    return true;
}

// ----- Physics -----

bool Physics::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance, int layerMask) {
    if (!(ray.direction.sqrMagnitude() > 0) || !(maxDistance >= 0) || !PhysicsMath::Finite(ray.origin)) return false;
    const auto mask = static_cast<uint32_t>(layerMask);
    bool found = false;
    RaycastHit best;
    float reach = maxDistance;
    // The list is not changed by the tests below (they add and remove no collider).
    auto& list = PhysicsState::Colliders();
    for (size_t i = 0; i < list.size(); ++i) {
        Collider* c = list[i];
        GameObject* go = c->gameObject();
        if (c->destroyed() || !c->enabled() || !go || go->destroyed() || go->isTemplate() || !go->activeInHierarchy())
            continue;
        if (!((mask >> go->layer()) & 1u)) continue;
        RaycastHit h;
        if (!c->Raycast(ray, h, reach)) continue;
        if (found && !(h.distance < best.distance)) continue;
        best = h;
        reach = h.distance;
        found = true;
    }
    if (found) hit = best;
    return found;
}

namespace PhysicsState {
Collider* UnderPointer(const Vector2& screen) {
    Camera* camera = Camera::main();
    if (!camera) return nullptr;
    RaycastHit hit;
    return Physics::Raycast(camera->ScreenPointToRay({screen.x, screen.y, 0}), hit) ? hit.collider : nullptr;
}

void Notify(GameObject* go, void (Behaviour::*moment)(), const char* what) {
    if (!go) return;
    std::vector<Ref<Behaviour>> receivers;
    go->ForEachComponent<Behaviour>([&receivers](Behaviour* b) { receivers.emplace_back(b); });
    for (const auto& r : receivers) {
        Behaviour* b = r.get();
        if (b && b->isActiveAndEnabled()) EngineLoop::Guard(what, [b, moment] { (b->*moment)(); });
    }
}
}  // namespace PhysicsState

void Physics::SendMouseEvents() {
    if (Input::touchCount() == 0) return;
    const Touch touch = Input::GetTouch(0);
    Ref<Collider>& pressed = PhysicsState::Pressed();
    if (touch.phase == TouchPhase::Began) {
        pressed = PhysicsState::UnderPointer(touch.position);
        if (Collider* c = pressed.get()) PhysicsState::Notify(c->gameObject(), &Behaviour::OnMouseDown, "OnMouseDown");
    } else if (touch.phase == TouchPhase::Ended || touch.phase == TouchPhase::Canceled) {
        const Ref<Collider> was = pressed;
        pressed = nullptr;
        Collider* c = was.get();
        if (!c) return;
        PhysicsState::Notify(c->gameObject(), &Behaviour::OnMouseUp, "OnMouseUp");
        if (was.get() && PhysicsState::UnderPointer(touch.position) == was.get())
            PhysicsState::Notify(c->gameObject(), &Behaviour::OnMouseUpAsButton, "OnMouseUpAsButton");
    }
}

void Physics::ResetForTests() { PhysicsState::Pressed() = nullptr; }

void RegisterPhysicsTypes() {
    TypeRegistry::Register<MeshCollider, Collider, Behaviour, Component, Object>("Engine.MeshCollider");
    TypeRegistry::Register<SphereCollider, Collider, Behaviour, Component, Object>("Engine.SphereCollider");
    RegisterFields<MeshCollider>();
    RegisterFields<SphereCollider>();
}

}  // namespace Engine
