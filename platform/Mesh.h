#pragma once
// Meshes of the engine stand-in and the components that show them.
//
// A mesh is vertices, triangles (three vertex indices each), and optionally one UV
// and one normal per vertex, with the box that holds every vertex (`bounds`). The
// setters keep it consistent: vertices and triangles recalculate the bounds; a
// triangle list that is not whole triangles or names a vertex that is not there, a
// UV or normal list of another length than the vertices, and vertices fewer than
// the triangles name are refused with an error line, leaving the mesh as it was.
// When the number of vertices changes, UVs and normals of the old number are
// dropped. `setBounds` sets the box as given until the next recalculation.
//
// Which way a triangle faces: its front is the side from which its three corners
// run clockwise when seen with y up and x to the right, the way a camera with the
// identity rotation sees it, looking along +z. That is the side cross(b − a, c − a)
// points to, and the side a well-made mesh's normals point to; a triangle of a
// screen-facing mesh seen by that camera lists its corners clockwise on the screen
// and its normals point along −z, toward the camera. Ray casts hit triangles from
// the front only (platform/Physics.h).
//
// In a bundle a mesh is an asset of kind "mesh" (type name "Mesh"), a file
// "<name>.mesh" of JSON:
//   {"vertices":[[x,y,z],...], "triangles":[i0,i1,i2,...],
//    "uv":[[u,v],...], "normals":[[x,y,z],...]}
// "uv" and "normals" may be left out; when present they hold one entry per vertex.
// Every number must be finite and within single precision; an unknown key refuses
// the mesh. A template field names a mesh as {"asset":PATH}, looked up in the same
// bundle (AssetBundle::Find): the full asset path in any case, with or without its
// extension ("assets/prefabs/level1/krev_pt1.mesh", "Assets/Prefabs/Level1/krev_pt1"),
// or the file name alone, with or without extension ("krev_pt1.mesh", "krev_pt1");
// of several assets that answer, the first listed mesh.
#include <boost/describe.hpp>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/GameObject.h"
#include "platform/Math.h"
#include "platform/LoadedObjects.h"
#include "platform/Object.h"
#include "platform/Renderer.h"

namespace Engine {

class Material;

// An axis-aligned box by its centre and half size.
struct Bounds {
    Vector3 center;
    Vector3 extents;

    Bounds() = default;
    // A box of that centre and (whole) size.
    Bounds(const Vector3& c, const Vector3& size) : center(c), extents(size * 0.5f) {}
    Vector3 min() const { return center - extents; }
    Vector3 max() const { return center + extents; }
    Vector3 size() const { return extents * 2.0f; }
    void SetMinMax(const Vector3& lo, const Vector3& hi);
    // Grows the box to hold the point.
    void Encapsulate(const Vector3& p);
};

class Mesh : public LoadedAsset {
public:
    static constexpr const char* kTypeName = "Mesh";

    Mesh() = default;
    Mesh(const Mesh& other);

    const std::vector<Vector3>& vertices() const { return vertices_; }
    const std::vector<int>& triangles() const { return triangles_; }
    const std::vector<Vector2>& uv() const { return uv_; }
    const std::vector<Vector3>& normals() const { return normals_; }
    int vertexCount() const { return static_cast<int>(vertices_.size()); }
    const Bounds& bounds() const { return bounds_; }

    // False (with an error line) when refused; see the rules above.
    bool setVertices(std::vector<Vector3> v);
    bool setTriangles(std::vector<int> t);
    bool setUV(std::vector<Vector2> uv);
    bool setNormals(std::vector<Vector3> n);
    void setBounds(const Bounds& b) { bounds_ = b; }
    // The box of every vertex as they are now, whatever setBounds set (what
    // RecalculateBounds would make the bounds).
    const Bounds& vertexBounds() const { return vertexBounds_; }

    // Stamps of the vertices and of the triangles as they are now: every change
    // gives a new one, never given to another mesh, so that what is worked out from
    // them holds while the stamps stay (copies keep them with the values).
    uint64_t vertexStamp() const { return vertexStamp_; }
    uint64_t triangleStamp() const { return triangleStamp_; }

    // The box of every vertex (centre and extents 0 without vertices).
    void RecalculateBounds();
    // Each vertex's normal: the normalised sum of the front normals of the triangles
    // that use it, weighted by their areas ((0, 0, 0) for a vertex no triangle uses).
    void RecalculateNormals();

    // The mesh of the JSON text above; null with the reason in error.
    static std::shared_ptr<Mesh> FromJson(std::string_view text, std::string& error);

private:
    std::vector<Vector3> vertices_;
    std::vector<int> triangles_;
    std::vector<Vector2> uv_;
    std::vector<Vector3> normals_;
    Bounds bounds_;
    // Kept with the vertices and the triangles: the vertices' box and the largest
    // index the triangles name (-1 for none).
    Bounds vertexBounds_;
    int highestIndex_ = -1;
    uint64_t vertexStamp_ = NextStamp(), triangleStamp_ = NextStamp();
    static uint64_t NextStamp();
    void KeepVertexBounds();
};

// The mesh an object shows. `sharedMesh` is the mesh as loaded (shared with every
// object that names it); `mesh()` is this object's own copy, made from the shared
// mesh at its first call (an empty mesh without one): changes to it stay on this
// object. A copy of the object (instantiate) gets a copy of the instance too.
class MeshFilter : public Cloneable<MeshFilter, Component> {
public:
    std::shared_ptr<Mesh> sharedMesh;

    MeshFilter() = default;
    MeshFilter(const MeshFilter& other);

    std::shared_ptr<Mesh> mesh();
    // The object's own mesh once made, else the shared mesh (null without either).
    std::shared_ptr<Mesh> currentMesh() const { return instance_ ? instance_ : sharedMesh; }
    bool hasMeshInstance() const { return static_cast<bool>(instance_); }

private:
    std::shared_ptr<Mesh> instance_;
};

// Draws the object's mesh filter with a material. `sharedMaterial` is the material
// as loaded; `material()` this renderer's own copy, made at its first call (a
// default material without a shared one). `bounds()` is the world box of the
// filter's current mesh: the box of its bounds' eight corners carried through the
// object's transform (a box of size 0 at the object's position without a mesh).
class MeshRenderer : public Cloneable<MeshRenderer, Renderer> {
public:
    std::shared_ptr<Material> sharedMaterial;

    MeshRenderer() = default;
    MeshRenderer(const MeshRenderer& other);

    std::shared_ptr<Material> material();
    bool hasMaterialInstance() const { return static_cast<bool>(materialInstance_); }
    Bounds bounds() const;

private:
    std::shared_ptr<Material> materialInstance_;
};

BOOST_DESCRIBE_STRUCT(MeshFilter, (), (sharedMesh))
BOOST_DESCRIBE_STRUCT(MeshRenderer, (Renderer), (sharedMaterial))

// Registers "Engine.MeshFilter" and "Engine.MeshRenderer" with their fields.
void RegisterMeshTypes();

}  // namespace Engine
