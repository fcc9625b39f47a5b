#pragma once
// 3D colliders and ray casts of the engine stand-in.
//
// A collider is a behaviour: it takes part while it is enabled and its object is
// active in the hierarchy; colliders added at run time take part at once. Kinds:
// - MeshCollider: the triangles of `sharedMesh`; without one, the first ray cast
//   that reaches it takes the mesh of the object's MeshFilter (its own mesh once
//   made, else the shared one) and keeps it. A triangle is hit from its front only
//   (the side its corners run clockwise from, the side its normals point to; see
//   platform/Mesh.h), so a ray from behind passes through.
// - SphereCollider: a sphere around `center` (in the object's space) whose world
//   radius is `radius` times the largest absolute axis of the object's world
//   scale. A ray that starts inside the sphere does not hit it.
// Physics::Raycast gives the nearest hit along a ray among those colliders, on
// objects whose layer is in the mask (the layer collision matrix of
// PhysicsSettings is not involved); of hits at the same distance the collider
// made first wins. A ray without direction hits nothing.
//
// Press and release over colliders. In the frame loop's input phase (after the
// frame's input is applied) the pointer, touch 0 of the frame (Input::GetTouch(0)),
// is cast from the main camera (Camera::main()) through its position: when it
// begins over a collider, every enabled behaviour of that collider's active object
// gets OnMouseDown(); when it ends (or is cancelled), the behaviours of the object
// pressed get OnMouseUp(), then OnMouseUpAsButton() when the pointer is still over
// the same collider. Without a main camera nothing is pressed.
#include <boost/describe.hpp>
#include <cstdint>
#include <limits>
#include <memory>
#include <vector>

#include "platform/GameObject.h"
#include "platform/Math.h"

namespace Engine {

class Mesh;
class Collider;

struct Ray {
    Vector3 origin;
    Vector3 direction;  // of length 1 (or 0 for a zero direction)

    Ray() = default;
    Ray(const Vector3& o, const Vector3& d);
    Vector3 GetPoint(float distance) const { return origin + direction * distance; }
};

struct RaycastHit {
    Collider* collider = nullptr;
    Vector3 point;
    // The surface's outward normal at the point: the hit triangle's front normal, or
    // the sphere's radial direction.
    Vector3 normal;
    float distance = 0;  // from the ray's origin, in world units

    Transform* transform() const;
};

class Collider : public Behaviour {
public:
    ~Collider() override;
    // This collider's nearest hit within maxDistance, whether or not it is enabled.
    virtual bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance) = 0;

protected:
    Collider();
    Collider(const Collider& other);
    // True when what the collider keeps of its object's world placement is of the
    // transforms as they are now (Transform::changeCount()); false once after each
    // change, and for a copy, which works it out anew.
    bool PlacementHolds();

private:
    uint64_t placedAt_ = 0;
};

// The triangles of a mesh grouped by place (built in Physics.cpp).
struct TriangleTree;

class MeshCollider : public Cloneable<MeshCollider, Collider> {
public:
    std::shared_ptr<Mesh> sharedMesh;
    bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance) override;

    // The object's world frame: world = o + x * p.x + y * p.y + z * p.z, and the rows
    // of the inverse of the matrix [x y z] (ok false when it has none).
    struct Frame {
        Vector3 o, x, y, z;
        Vector3 r0, r1, r2;
        bool ok = false;
    };

private:
    Frame frame_;
    std::shared_ptr<TriangleTree> tree_;
};

class SphereCollider : public Cloneable<SphereCollider, Collider> {
public:
    Vector3 center{};
    float radius = 0.5f;
    bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance) override;
    Vector3 worldCenter() const;
    float worldRadius() const;
};

BOOST_DESCRIBE_STRUCT(MeshCollider, (), (sharedMesh))
BOOST_DESCRIBE_STRUCT(SphereCollider, (), (center, radius))

class Physics {
public:
    static constexpr int kAllLayers = -1;
    // The nearest hit of the ray within maxDistance; false (hit untouched) for none.
    static bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance = std::numeric_limits<float>::infinity(),
                        int layerMask = kAllLayers);
    // Press and release of the pointer over colliders (the frame loop's input phase).
    static void SendMouseEvents();
    static void ResetForTests();
};

// Registers "Engine.MeshCollider" and "Engine.SphereCollider" with their fields.
void RegisterPhysicsTypes();

}  // namespace Engine
