/*
 * Holds triangle meshes and the components that show them. Mesh setters check their input first
 * and either take it whole or log an error and change nothing, which keeps two rules: triangle
 * indices name existing vertices, and UVs and normals are empty or one per vertex. The vertex box
 * and highest index are cached with the data, so bounds and later checks need no new scan.
 * MeshFilter and MeshRenderer share an asset until mesh() or material() is called, which makes a
 * private copy.
 */
#include "platform/Mesh.h"

#include <boost/json.hpp>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <limits>

#include "platform/Fields.h"
#include "platform/Log.h"
#include "platform/Material.h"

namespace Engine {

// Stored as centre and half size: corners 0 and 4 on an axis give extents 2 and centre 2.
void Bounds::SetMinMax(const Vector3& lo, const Vector3& hi) {
    extents = (hi - lo) * 0.5f;
    center = lo + extents;
}

void Bounds::Encapsulate(const Vector3& p) {
    const Vector3 lo = min(), hi = max();
    SetMinMax({std::min(lo.x, p.x), std::min(lo.y, p.y), std::min(lo.z, p.z)},
              {std::max(hi.x, p.x), std::max(hi.y, p.y), std::max(hi.z, p.z)});
}

// ----- Mesh -----

Mesh::Mesh(const Mesh& o)
    : LoadedAsset(o),
      vertices_(o.vertices_),
      triangles_(o.triangles_),
      uv_(o.uv_),
      normals_(o.normals_),
      bounds_(o.bounds_),
      vertexBounds_(o.vertexBounds_),
      highestIndex_(o.highestIndex_),
      vertexStamp_(o.vertexStamp_),
      triangleStamp_(o.triangleStamp_) {}

// One counter for all meshes and threads, starting at 1, so a new stamp differs from those given
// before. A copied mesh takes over its source's stamps, as its data is the same; setUV, setNormals
// and RecalculateNormals draw none.
uint64_t Mesh::NextStamp() {
    static std::atomic<uint64_t> last{0};
    return ++last;
}

// Has to run after each replacement of vertices_, since it renews both the stamp and the cached
// box. The box covers vertices that no triangle uses as well.
void Mesh::KeepVertexBounds() {
    vertexStamp_ = NextStamp();
    if (vertices_.empty()) {
        vertexBounds_ = Bounds();
        return;
    }
    Vector3 lo = vertices_.front(), hi = vertices_.front();
    for (const Vector3& v : vertices_) {
        lo = {std::min(lo.x, v.x), std::min(lo.y, v.y), std::min(lo.z, v.z)};
        hi = {std::max(hi.x, v.x), std::max(hi.y, v.y), std::max(hi.z, v.z)};
    }
    vertexBounds_.SetMinMax(lo, hi);
}

bool Mesh::setVertices(std::vector<Vector3> v) {
    // Keeps the current triangles valid: with 5 as the highest index, five vertices are refused
    // and six accepted. To shrink a mesh further, set smaller triangles first.
    if (highestIndex_ >= static_cast<int>(v.size())) {
        Debug::LogError("Mesh '" + name() + "': " + std::to_string(v.size()) +
                        " vertices are fewer than the triangles name; the vertices are left as they were.");
        return false;
    }
    // Must run before the move, while the old count is still known. UVs and normals that no longer
    // match the new count are dropped; with an equal count they stay, even if the positions
    // differ.
    if (v.size() != vertices_.size()) {
        if (uv_.size() != v.size()) uv_.clear();
        if (normals_.size() != v.size()) normals_.clear();
    }
    vertices_ = std::move(v);
    KeepVertexBounds();
    RecalculateBounds();
    return true;
}

bool Mesh::setTriangles(std::vector<int> t) {
    if (t.size() % 3 != 0) {
        Debug::LogError("Mesh '" + name() + "': " + std::to_string(t.size()) +
                        " triangle indices are no whole triangles; the triangles are left as they were.");
        return false;
    }
    // These starting values let an empty list pass: hi stays -1, which is below any vertex count
    // and, once stored, lets setVertices accept any number of vertices.
    int lo = 0, hi = -1;
    for (int i : t) {
        lo = std::min(lo, i);
        hi = std::max(hi, i);
    }
    if (lo < 0 || hi >= vertexCount()) {
        // The range test above has just failed, so the search is sure to find an entry; the first
        // bad one is named.
        const int bad = *std::find_if(t.begin(), t.end(), [this](int i) { return i < 0 || i >= vertexCount(); });
        Debug::LogError("Mesh '" + name() + "': the triangle index " + std::to_string(bad) + " names no vertex (" +
                        std::to_string(vertexCount()) + "); the triangles are left as they were.");
        return false;
    }
    triangles_ = std::move(t);
    triangleStamp_ = NextStamp();
    highestIndex_ = hi;
    RecalculateBounds();
    return true;
}

// An empty list is accepted and removes the UVs; otherwise there must be one per vertex, so set
// the vertices first. setNormals works the same way.
bool Mesh::setUV(std::vector<Vector2> uv) {
    if (!uv.empty() && uv.size() != vertices_.size()) {
        Debug::LogError("Mesh '" + name() + "': " + std::to_string(uv.size()) + " UVs for " +
                        std::to_string(vertices_.size()) + " vertices; the UVs are left as they were.");
        return false;
    }
    uv_ = std::move(uv);
    return true;
}

bool Mesh::setNormals(std::vector<Vector3> n) {
    if (!n.empty() && n.size() != vertices_.size()) {
        Debug::LogError("Mesh '" + name() + "': " + std::to_string(n.size()) + " normals for " +
                        std::to_string(vertices_.size()) + " vertices; the normals are left as they were.");
        return false;
    }
    normals_ = std::move(n);
    return true;
}

// Copies the box kept by KeepVertexBounds, so the cost does not grow with the vertex count.
void Mesh::RecalculateBounds() { bounds_ = vertexBounds_; }

void Mesh::RecalculateNormals() {
    // Summed in place: the normals' storage is reused from one recalculation to the next.
    normals_.assign(vertices_.size(), Vector3::zero());
    std::vector<Vector3>& sum = normals_;
    for (size_t i = 0; i + 2 < triangles_.size(); i += 3) {
        const auto a = static_cast<size_t>(triangles_[i]), b = static_cast<size_t>(triangles_[i + 1]),
                   c = static_cast<size_t>(triangles_[i + 2]);
        // Left unnormalised on purpose of weighting: the length is twice the triangle's area, so
        // at a shared vertex a triangle of area 2 counts twice as much as one of area 1. Swapping
        // two indices flips the direction.
        const Vector3 n = Vector3::Cross(vertices_[b] - vertices_[a], vertices_[c] - vertices_[a]);
        sum[a] = sum[a] + n;
        sum[b] = sum[b] + n;
        sum[c] = sum[c] + n;
    }
    for (Vector3& n : sum) {
        const float len = n.magnitude();
        // Vertices without a triangle, or whose sum cancels out or overflows, get a zero normal
        // instead of a division by zero or NaN.
        n = len > 0 && std::isfinite(len) ? n * (1.0f / len) : Vector3::zero();
    }
}

namespace MeshRules {
// Accepts an array of exactly n numbers, whole or not. On false, out may already hold the entries
// before the bad one.
bool Floats(const boost::json::value& v, float* out, size_t n) {
    const auto* a = v.if_array();
    if (!a || a->size() != n) return false;
    for (size_t i = 0; i < n; ++i) {
        if (!(*a)[i].is_number()) return false;
        const double d = (*a)[i].to_number<double>();
        // Checked while still a double, because converting a value beyond the float range, such as
        // 1e39, is undefined.
        if (!std::isfinite(d) || std::fabs(d) > std::numeric_limits<float>::max()) return false;
        out[i] = static_cast<float>(d);
    }
    return true;
}

// A list of n-number entries; false with the reason in error.
template <class V, size_t N>
bool Points(const boost::json::value& v, const char* key, std::vector<V>& out, std::string& error) {
    // The memcpy below relies on V being exactly N packed floats; a further field in the vector
    // type stops the build here.
    static_assert(sizeof(V) == N * sizeof(float));
    const auto* a = v.if_array();
    if (!a) return error = std::string("\"") + key + "\" must be a list", false;
    out.reserve(a->size());
    for (size_t i = 0; i < a->size(); ++i) {
        float f[N];
        if (!Floats((*a)[i], f, N))
            return error = std::string("\"") + key + "\" entry " + std::to_string(i) + " must be " +
                           std::to_string(N) + " finite numbers",
                   false;
        V p;
        std::memcpy(static_cast<void*>(&p), f, sizeof(V));
        out.push_back(p);
    }
    return true;
}
}  // namespace MeshRules

std::shared_ptr<Mesh> Mesh::FromJson(std::string_view text, std::string& error) {
    boost::system::error_code ec;
    const auto doc = boost::json::parse(text, ec);
    if (ec) return error = "no JSON: " + ec.message(), nullptr;
    const auto* o = doc.if_object();
    if (!o) return error = "no JSON object", nullptr;
    // A misspelt key is an error rather than a silently missing list.
    for (const auto& [key, unused] : *o)
        if (key != "vertices" && key != "triangles" && key != "uv" && key != "normals")
            return error = "unknown key \"" + std::string(key) + "\"", nullptr;
    auto mesh = std::make_shared<Mesh>();
    const auto* vertices = o->if_contains("vertices");
    if (!vertices) return error = "no \"vertices\"", nullptr;
    if (!MeshRules::Points<Vector3, 3>(*vertices, "vertices", mesh->vertices_, error)) return nullptr;
    // Vertices are read before the other lists because indices and entry counts are checked
    // against this number.
    const size_t n = mesh->vertices_.size();
    const auto* triangles = o->if_contains("triangles");
    if (!triangles) return error = "no \"triangles\"", nullptr;
    const auto* list = triangles->if_array();
    if (!list) return error = "\"triangles\" must be a list", nullptr;
    if (list->size() % 3 != 0)
        return error = "\"triangles\" holds " + std::to_string(list->size()) + " indices, no whole triangles", nullptr;
    mesh->triangles_.reserve(list->size());
    for (size_t i = 0; i < list->size(); ++i) {
        const auto& e = (*list)[i];
        // Boost.JSON keeps whole numbers as int64 where they fit and larger ones as uint64; the
        // latter become -1 and fail the range check as naming no vertex. A number written 1.0 is a
        // double and is refused.
        const int64_t index = e.is_int64() ? e.as_int64() : e.is_uint64() ? -1 : -2;
        if (index == -2) return error = "\"triangles\" entry " + std::to_string(i) + " must be a whole number", nullptr;
        // The sign is tested first, so the cast sees no negative value. With three vertices, 2 is
        // the last valid index.
        if (index < 0 || static_cast<uint64_t>(index) >= n)
            return error = "\"triangles\" entry " + std::to_string(i) + " names no vertex (" + std::to_string(n) +
                           " vertices)",
                   nullptr;
        mesh->triangles_.push_back(static_cast<int>(index));
        mesh->highestIndex_ = std::max(mesh->highestIndex_, static_cast<int>(index));
    }
    const auto sameCount = [&](const char* key, size_t count) {
        if (count == n) return true;
        error = std::string("\"") + key + "\" holds " + std::to_string(count) + " entries for " + std::to_string(n) +
                " vertices";
        return false;
    };
    // Leaving the key out is fine, but a list that is present must match: "uv": [] with three
    // vertices fails here, although setUV would take an empty list.
    if (const auto* uv = o->if_contains("uv")) {
        if (!MeshRules::Points<Vector2, 2>(*uv, "uv", mesh->uv_, error) || !sameCount("uv", mesh->uv_.size()))
            return nullptr;
    }
    if (const auto* normals = o->if_contains("normals")) {
        if (!MeshRules::Points<Vector3, 3>(*normals, "normals", mesh->normals_, error) ||
            !sameCount("normals", mesh->normals_.size()))
            return nullptr;
    }
    // The lists were filled directly, past the setters, so their bookkeeping is done here. The
    // vertex box has to come first, as RecalculateBounds only copies it.
    mesh->KeepVertexBounds();
    mesh->triangleStamp_ = NextStamp();
    mesh->RecalculateBounds();
    return mesh;
}

// ----- MeshFilter -----

MeshFilter::MeshFilter(const MeshFilter& o)
    : Cloneable(o), sharedMesh(o.sharedMesh), instance_(o.instance_ ? std::make_shared<Mesh>(*o.instance_) : nullptr) {}

// The first call copies the shared mesh, or starts an empty one, and later calls return the same
// object. Changes to it leave sharedMesh alone, and a sharedMesh assigned afterwards does not
// replace it. A mesh "Cube" becomes "Cube Instance".
std::shared_ptr<Mesh> MeshFilter::mesh() {
    if (!instance_) {
        instance_ = sharedMesh ? std::make_shared<Mesh>(*sharedMesh) : std::make_shared<Mesh>();
        instance_->setName((sharedMesh ? sharedMesh->name() : std::string()) + " Instance");
    }
    return instance_;
}

// ----- MeshRenderer -----

MeshRenderer::MeshRenderer(const MeshRenderer& o)
    : Cloneable(o),
      sharedMaterial(o.sharedMaterial),
      materialInstance_(o.materialInstance_ ? std::make_shared<Material>(*o.materialInstance_) : nullptr) {}

// Copies on first use just as MeshFilter::mesh does; without a shared material it starts from a
// default Material named "Default-Material (Instance)".
std::shared_ptr<Material> MeshRenderer::material() {
    if (!materialInstance_) {
        materialInstance_ = sharedMaterial ? std::make_shared<Material>(*sharedMaterial) : std::make_shared<Material>();
        materialInstance_->setName((sharedMaterial ? sharedMaterial->name() : std::string("Default-Material")) +
                                   " (Instance)");
    }
    return materialInstance_;
}

// World box around the mesh's local box. Without a transform it is a default Bounds, and without a
// mesh a box of zero size at the object's position.
Bounds MeshRenderer::bounds() const {
    const Transform* t = transform();
    if (!t) return Bounds();
    const MeshFilter* filter = GetComponent<MeshFilter>();
    const std::shared_ptr<Mesh> mesh = filter ? filter->currentMesh() : nullptr;
    if (!mesh) return Bounds(t->position(), Vector3::zero());
    const Vector3 lo = mesh->bounds().min(), hi = mesh->bounds().max();
    // Starts at corner 0, so the loop begins at 1. The bits of corner choose hi over lo for x, y
    // and z: corner 5 is hi.x, lo.y, hi.z. All eight are needed because under rotation any of them
    // can be the outermost, and the result may be larger than the tightest box around the
    // vertices.
    Bounds world(t->TransformPoint(lo), Vector3::zero());
    for (int corner = 1; corner < 8; ++corner)
        world.Encapsulate(t->TransformPoint(
            {(corner & 1) ? hi.x : lo.x, (corner & 2) ? hi.y : lo.y, (corner & 4) ? hi.z : lo.z}));
    return world;
}

// Each component appears in both groups of calls, once for its type and once for its fields; a
// component added here belongs in both.
void RegisterMeshTypes() {
    TypeRegistry::Register<MeshFilter, Component, Object>("Engine.MeshFilter");
    TypeRegistry::Register<MeshRenderer, Renderer, Behaviour, Component, Object>("Engine.MeshRenderer");
    RegisterFields<MeshFilter>();
    RegisterFields<MeshRenderer>();
}

}  // namespace Engine
