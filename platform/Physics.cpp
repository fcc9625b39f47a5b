#include "platform/Physics.h"

#include <algorithm>
#include <cstring>
#include <typeinfo>
#include <cmath>

#include "platform/Camera.h"
#include "platform/Engine.h"
#include "platform/Fields.h"
#include "platform/Input.h"
#include "platform/Mesh.h"

namespace Engine {

namespace PhysicsState {
// A collider that exists and, for a sphere, its world sphere as last worked out.
struct Entry {
    Collider* collider;
    enum class Kind : uint8_t { Unknown, Sphere, Other } kind = Kind::Unknown;
    SphereCollider* sphere = nullptr;
    // worldCenter() and worldRadius() for the centre and radius kept, as of the
    // transform change count `at` (0: not yet).
    uint64_t at = 0;
    Vector3 center{}, worldCenter{};
    float radius = 0, worldRadius = 0;
    bool usable = false;  // PhysicsMath::SphereUsable
};

// Every collider that exists, in the order made (templates' too: they are skipped).
// Never destroyed: a collider held by a static (a cached template) may go after it.
std::vector<Entry>& Colliders() {
    static auto* list = new std::vector<Entry>;
    return *list;
}
// The collider the pointer went down over.
Ref<Collider>& Pressed() {
    static Ref<Collider> pressed;
    return pressed;
}
}  // namespace PhysicsState

namespace PhysicsMath {
using Frame = MeshCollider::Frame;

inline Vector3 ToLocalDirection(const Frame& f, const Vector3& d) {
    return {Vector3::Dot(f.r0, d), Vector3::Dot(f.r1, d), Vector3::Dot(f.r2, d)};
}
// A local normal as a world normal (the inverse transpose), not normalised.
Vector3 ToWorldNormal(const Frame& f, const Vector3& n) { return f.r0 * n.x + f.r1 * n.y + f.r2 * n.z; }

struct D3 {
    double x, y, z;
    static D3 Of(const Vector3& v) { return {v.x, v.y, v.z}; }
    D3 operator-(const D3& o) const { return {x - o.x, y - o.y, z - o.z}; }
    double operator[](int k) const { return k == 0 ? x : k == 1 ? y : z; }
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

// The ray o + t d (in the mesh's space) with what every box and triangle test needs.
struct LocalRay {
    D3 o, d;
    double inv[3];  // 1 / d per axis (unused where d is 0)
    double length;  // of d
};

// False when the ray passes outside the box (lo to hi) for every t from 0 to maxT:
// then it can meet none of the triangles inside. Else entry is the t at which it
// enters the box (at most that of any hit inside).
bool MeetsBox(const LocalRay& r, const double lo[3], const double hi[3], double maxT, double& entry) {
    double from = 0, to = maxT;
    for (int k = 0; k < 3; ++k) {
        const double o = r.o[k];
        if (r.d[k] == 0) {
            if (o < lo[k] || o > hi[k]) return false;
            continue;
        }
        double t1 = (lo[k] - o) * r.inv[k], t2 = (hi[k] - o) * r.inv[k];
        if (t1 > t2) std::swap(t1, t2);
        from = std::max(from, t1);
        to = std::min(to, t2);
        if (from > to) return false;
    }
    entry = from;
    return true;
}

// Where the ray meets the front of the triangle (a, b, c), as t along it; false for
// no hit. In double precision, so that the hit lies on its triangle also for slivers.
bool MeetsTriangle(const LocalRay& r, const Vector3& va, const Vector3& vb, const Vector3& vc, double& t) {
    const D3 a = D3::Of(va);
    const D3 e1 = D3::Of(vb) - a, e2 = D3::Of(vc) - a;
    const D3 p = D3::Cross(r.d, e2);
    // det = -dot(direction, cross(e1, e2)): above 0 when the ray meets the front.
    // Below a billionth of its largest value the triangle has no area to speak of
    // or the ray runs along it: no hit.
    const double det = D3::Dot(e1, p);
    const double bound = std::sqrt(D3::Dot(e1, e1) * D3::Dot(e2, e2)) * r.length;
    if (!(det > 1e-9 * bound)) return false;
    const D3 s = r.o - a;
    const double u = D3::Dot(s, p);
    if (!(u >= 0 && u <= det)) return false;
    const D3 q = D3::Cross(s, e1);
    const double w = D3::Dot(r.d, q);
    if (!(w >= 0 && u + w <= det)) return false;
    t = D3::Dot(e2, q) / det;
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

Collider::Collider() { PhysicsState::Colliders().push_back({this}); }
Collider::Collider(const Collider& other) : Behaviour(other) { PhysicsState::Colliders().push_back({this}); }
Collider::~Collider() {
    auto& list = PhysicsState::Colliders();
    list.erase(std::remove_if(list.begin(), list.end(), [this](const PhysicsState::Entry& e) { return e.collider == this; }),
               list.end());
}

bool Collider::PlacementHolds() {
    if (placedAt_ == Transform::changeCount()) return true;
    placedAt_ = Transform::changeCount();
    return false;
}

struct TriangleTree {
    struct Node {
        // The box of its triangles, widened a little against rounding (see Refit).
        double lo[3], hi[3];
        // A leaf's triangles are order[start, start + count); an inner node (count 0)
        // has its first child right after it and its second at start.
        int start = 0, count = 0;
    };
    std::vector<Node> nodes;
    std::vector<int> order;  // triangle numbers: the first index of one is at 3 * number
    int highestIndex = -1;   // of the vertices the triangles name
    uint64_t vertexStamp = 0, triangleStamp = 0;
};

namespace PhysicsTree {
constexpr int kLeafSize = 4;

float Along(const Vector3& v, int axis) { return axis == 0 ? v.x : axis == 1 ? v.y : v.z; }

// Splits order[start, start + count) at the middle of the axis along which their
// centres lie widest, down to leaves of a few triangles.
void Split(TriangleTree& tree, const std::vector<Vector3>& centres, int start, int count) {
    const size_t at = tree.nodes.size();
    tree.nodes.emplace_back();
    if (count <= kLeafSize) {
        tree.nodes[at].start = start;
        tree.nodes[at].count = count;
        return;
    }
    const auto first = tree.order.begin() + start, last = first + count;
    Vector3 lo = centres[static_cast<size_t>(*first)], hi = lo;
    for (auto i = first; i != last; ++i) {
        const Vector3& c = centres[static_cast<size_t>(*i)];
        lo = {std::min(lo.x, c.x), std::min(lo.y, c.y), std::min(lo.z, c.z)};
        hi = {std::max(hi.x, c.x), std::max(hi.y, c.y), std::max(hi.z, c.z)};
    }
    const Vector3 size = hi - lo;
    const int axis = size.x >= size.y && size.x >= size.z ? 0 : size.y >= size.z ? 1 : 2;
    const int half = count / 2;
    std::nth_element(first, first + half, last, [&centres, axis](int a, int b) {
        return Along(centres[static_cast<size_t>(a)], axis) < Along(centres[static_cast<size_t>(b)], axis);
    });
    Split(tree, centres, start, half);
    tree.nodes[at].start = static_cast<int>(tree.nodes.size());
    Split(tree, centres, start + half, count - half);
}

// Fits every node's box to the vertices as they are now (children come after
// their parent, so from the back each child is done before its parent). A leaf's
// box is widened by a hundred-thousandth of its largest coordinate, so that a hit
// computed on one of its triangles lies inside it despite rounding.
void Refit(TriangleTree& tree, const Mesh& mesh) {
    const auto& v = mesh.vertices();
    const auto& tri = mesh.triangles();
    for (size_t n = tree.nodes.size(); n-- > 0;) {
        TriangleTree::Node& node = tree.nodes[n];
        auto grow = [&node](const double lo[3], const double hi[3]) {
            for (int k = 0; k < 3; ++k) {
                node.lo[k] = std::min(node.lo[k], lo[k]);
                node.hi[k] = std::max(node.hi[k], hi[k]);
            }
        };
        for (int k = 0; k < 3; ++k) {
            node.lo[k] = std::numeric_limits<double>::infinity();
            node.hi[k] = -std::numeric_limits<double>::infinity();
        }
        if (node.count == 0) {
            grow(tree.nodes[n + 1].lo, tree.nodes[n + 1].hi);
            grow(tree.nodes[static_cast<size_t>(node.start)].lo, tree.nodes[static_cast<size_t>(node.start)].hi);
            continue;
        }
        for (int i = node.start; i < node.start + node.count; ++i) {
            const size_t first = 3 * static_cast<size_t>(tree.order[static_cast<size_t>(i)]);
            for (size_t corner = 0; corner < 3; ++corner) {
                const Vector3& p = v[static_cast<size_t>(tri[first + corner])];
                const double at[3] = {p.x, p.y, p.z};
                grow(at, at);
            }
        }
        double largest = 0;
        for (int k = 0; k < 3; ++k) largest = std::max({largest, std::fabs(node.lo[k]), std::fabs(node.hi[k])});
        const double pad = 1e-5 * largest + 1e-9;
        for (int k = 0; k < 3; ++k) {
            node.lo[k] -= pad;
            node.hi[k] += pad;
        }
    }
    tree.vertexStamp = mesh.vertexStamp();
}

std::shared_ptr<TriangleTree> Build(const Mesh& mesh) {
    auto tree = std::make_shared<TriangleTree>();
    const auto& v = mesh.vertices();
    const auto& tri = mesh.triangles();
    std::vector<Vector3> centres(tri.size() / 3);
    for (size_t i = 0; i + 2 < tri.size(); i += 3) {
        const int ia = tri[i], ib = tri[i + 1], ic = tri[i + 2];
        if (std::min({ia, ib, ic}) < 0 || std::max({ia, ib, ic}) >= static_cast<int>(v.size())) continue;
        tree->highestIndex = std::max({tree->highestIndex, ia, ib, ic});
        // Three times the centre: only their order matters.
        centres[i / 3] = v[static_cast<size_t>(ia)] + v[static_cast<size_t>(ib)] + v[static_cast<size_t>(ic)];
        tree->order.push_back(static_cast<int>(i / 3));
    }
    tree->triangleStamp = mesh.triangleStamp();
    if (tree->order.empty()) return tree;
    Split(*tree, centres, 0, static_cast<int>(tree->order.size()));
    Refit(*tree, mesh);
    return tree;
}

// The tree of the mesh as it is now: kept while the mesh is unchanged, refitted
// when only its vertices moved, built anew for new triangles.
const TriangleTree& Current(std::shared_ptr<TriangleTree>& tree, const Mesh& mesh) {
    if (!tree || tree->triangleStamp != mesh.triangleStamp() || tree->highestIndex >= mesh.vertexCount()) {
        tree = Build(mesh);
    } else if (tree->vertexStamp != mesh.vertexStamp()) {
        if (tree.use_count() > 1) tree = std::make_shared<TriangleTree>(*tree);  // a copied collider's
        Refit(*tree, mesh);
    }
    return *tree;
}
}  // namespace PhysicsTree

bool MeshCollider::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance) {
    if (!gameObject()) return false;
    if (!sharedMesh)
        if (const MeshFilter* filter = GetComponent<MeshFilter>()) sharedMesh = filter->currentMesh();
    const Mesh* mesh = sharedMesh.get();
    if (!mesh || mesh->triangles().empty()) return false;
    if (!PlacementHolds()) frame_ = PhysicsMath::FrameOf(*transform());
    const Frame& f = frame_;
    if (!f.ok) return false;
    const TriangleTree& tree = PhysicsTree::Current(tree_, *mesh);
    if (tree.nodes.empty()) return false;
    // The ray in the object's space: the same parameter gives the same point, so
    // the distance along the (unit) world direction carries over.
    using PhysicsMath::D3;
    PhysicsMath::LocalRay r;
    r.o = D3::Of(PhysicsMath::ToLocalDirection(f, ray.origin - f.o));
    r.d = D3::Of(PhysicsMath::ToLocalDirection(f, ray.direction));
    for (int k = 0; k < 3; ++k) r.inv[k] = r.d[k] != 0 ? 1 / r.d[k] : 0;
    r.length = std::sqrt(D3::Dot(r.d, r.d));
    const auto& v = mesh->vertices();
    const auto& tri = mesh->triangles();
    // The nearest hit; of hits at the same distance, the triangle listed first.
    bool found = false;
    double best = maxDistance;
    int bestTriangle = -1;
    // Nodes still to visit, with where the ray enters their box; nearer on top.
    struct Visit {
        int node;
        double entry;
    };
    Visit stack[64];
    int depth = 0;
    double entry = 0;
    if (PhysicsMath::MeetsBox(r, tree.nodes[0].lo, tree.nodes[0].hi, best, entry)) stack[depth++] = {0, entry};
    while (depth > 0) {
        const Visit visit = stack[--depth];
        if (visit.entry > best) continue;
        const TriangleTree::Node& node = tree.nodes[static_cast<size_t>(visit.node)];
        if (node.count == 0) {
            Visit near{visit.node + 1, 0}, far{node.start, 0};
            const bool meetsNear = PhysicsMath::MeetsBox(r, tree.nodes[static_cast<size_t>(near.node)].lo,
                                                         tree.nodes[static_cast<size_t>(near.node)].hi, best, near.entry);
            const bool meetsFar = PhysicsMath::MeetsBox(r, tree.nodes[static_cast<size_t>(far.node)].lo,
                                                        tree.nodes[static_cast<size_t>(far.node)].hi, best, far.entry);
            if (meetsNear && meetsFar && far.entry < near.entry) std::swap(near, far);
            if (meetsNear && meetsFar) {
                stack[depth++] = far;
                stack[depth++] = near;
            } else if (meetsNear || meetsFar) {
                stack[depth++] = meetsNear ? near : far;
            }
            continue;
        }
        for (int i = node.start; i < node.start + node.count; ++i) {
            const int number = tree.order[static_cast<size_t>(i)];
            const size_t first = 3 * static_cast<size_t>(number);
            double t = 0;
            if (!PhysicsMath::MeetsTriangle(r, v[static_cast<size_t>(tri[first])], v[static_cast<size_t>(tri[first + 1])],
                                            v[static_cast<size_t>(tri[first + 2])], t))
                continue;
            if (!(t >= 0 && (found ? t < best || (t == best && number < bestTriangle) : t <= best))) continue;
            found = true;
            best = t;
            bestTriangle = number;
        }
    }
    if (!found) return false;
    const size_t first = 3 * static_cast<size_t>(bestTriangle);
    const D3 a = D3::Of(v[static_cast<size_t>(tri[first])]);
    const D3 n = D3::Cross(D3::Of(v[static_cast<size_t>(tri[first + 1])]) - a, D3::Of(v[static_cast<size_t>(tri[first + 2])]) - a);
    const double len = std::sqrt(D3::Dot(n, n));
    const Vector3 normal{static_cast<float>(n.x / len), static_cast<float>(n.y / len), static_cast<float>(n.z / len)};
    hit.collider = this;
    hit.distance = static_cast<float>(best);
    hit.point = ray.GetPoint(hit.distance);
    hit.normal = PhysicsMath::Normalised(PhysicsMath::ToWorldNormal(f, normal));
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

namespace PhysicsMath {
bool SphereUsable(const Vector3& c, float r) { return r > 0 && std::isfinite(r) && Finite(c); }

// Where the ray meets the sphere (c, r), usable as above, from outside within
// maxDistance, as `hit` without its collider.
inline bool MeetsSphere(const Ray& ray, const Vector3& c, float r, float maxDistance, RaycastHit& hit) {
    const Vector3 oc = ray.origin - c;
    const float c2 = oc.sqrMagnitude() - r * r;
    if (!(c2 > 0)) return false;  // from inside (or on) the sphere
    const float b = Vector3::Dot(oc, ray.direction);
    const float disc = b * b - c2;
    if (!(disc >= 0)) return false;
    const float t = -b - std::sqrt(disc);
    if (!(t >= 0 && t <= maxDistance)) return false;
    hit.distance = t;
    hit.point = ray.GetPoint(t);
    hit.normal = Normalised(hit.point - c);
    return true;
}
}  // namespace PhysicsMath

bool SphereCollider::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance) {
    if (!gameObject()) return false;
    const Vector3 c = worldCenter();
    const float r = worldRadius();
    if (!PhysicsMath::SphereUsable(c, r) || !PhysicsMath::MeetsSphere(ray, c, r, maxDistance, hit)) return false;
    hit.collider = this;
    return true;
}

// ----- Physics -----

namespace PhysicsState {
inline bool IsSphere(Entry& e) {
    if (e.kind == Entry::Kind::Unknown) {
        // Only a plain sphere: a kind made from it may cast otherwise.
        e.sphere = typeid(*e.collider) == typeid(SphereCollider) ? static_cast<SphereCollider*>(e.collider) : nullptr;
        e.kind = e.sphere ? Entry::Kind::Sphere : Entry::Kind::Other;
    }
    return e.kind == Entry::Kind::Sphere;
}

// True when the kept world sphere is that of the sphere collider as it is now (its
// centre and radius the same to the bit, and no transform changed since).
inline bool SphereHolds(const Entry& e, uint64_t now) {
    const SphereCollider& s = *e.sphere;
    return e.at == now && std::memcmp(&e.center, &s.center, sizeof(Vector3)) == 0 &&
           std::memcmp(&e.radius, &s.radius, sizeof(float)) == 0;
}

// Works the world sphere out anew; false for a collider that takes no part.
bool KeepSphere(Entry& e) {
    const SphereCollider& s = *e.sphere;
    if (s.destroyed() || !s.gameObject() || s.gameObject()->destroyed()) return false;
    e.center = s.center;
    e.radius = s.radius;
    e.worldCenter = s.worldCenter();
    e.worldRadius = s.worldRadius();
    e.usable = PhysicsMath::SphereUsable(e.worldCenter, e.worldRadius);
    e.at = Transform::changeCount();
    return true;
}
}  // namespace PhysicsState

bool Physics::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance, int layerMask) {
    if (!(ray.direction.sqrMagnitude() > 0) || !(maxDistance >= 0) || !PhysicsMath::Finite(ray.origin)) return false;
    const auto mask = static_cast<uint32_t>(layerMask);
    bool found = false;
    RaycastHit best;
    float reach = maxDistance;
    // The list is not changed by the tests below (they add and remove no collider).
    auto& list = PhysicsState::Colliders();
    const uint64_t now = Transform::changeCount();
    for (PhysicsState::Entry& e : list) {
        Collider* c = e.collider;
        RaycastHit h;
        // A sphere is tested first, from what is kept of it: only a hit asks after the
        // state of its object. Other colliders are tested only on an object taking part.
        const bool sphere = PhysicsState::IsSphere(e);
        if (sphere) {
            if (!PhysicsState::SphereHolds(e, now) && !PhysicsState::KeepSphere(e)) continue;
            if (!e.usable || !PhysicsMath::MeetsSphere(ray, e.worldCenter, e.worldRadius, reach, h)) continue;
            h.collider = c;
        }
        GameObject* go = c->gameObject();
        if (c->destroyed() || !c->enabled() || !go || go->destroyed() || go->isTemplate()) continue;
        if (!((mask >> go->layer()) & 1u) || !go->activeInHierarchy()) continue;
        if (!sphere && !c->Raycast(ray, h, reach)) continue;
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
