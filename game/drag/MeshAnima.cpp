/*
 * Keeps a copy of the bubble's resting mesh and, on OnEnter, computes the dented shape once and
 * lets a coroutine blend between the two. Awake has to run first, since restVertices and maxDepth
 * come from there.
 */
#include "game/drag/MeshAnima.h"

#include <algorithm>
#include <cmath>

#include "platform/Mesh.h"
#include "platform/Physics.h"
#include "platform/Routine.h"

namespace GameFramework::MineGame {

struct MeshAnimaDent {
    // Ten frames at t = 0, 0.1, ..., 0.9: the single-precision sum of ten tenths
    // passes 1, so the dent stops at 90 % of its depth.
    static Engine::Routine Run(Engine::Ref<MeshAnima> self) {
        float t = 0;
        const float step = 1.0f / static_cast<float>(self.get() ? self.get()->dentSteps : 10);
        while (t <= 1.0f) {
            // Fetched again after each wait, because the bubble may have been destroyed meanwhile;
            // the coroutine then ends.
            MeshAnima* a = self.get();
            if (!a || !a->mesh) co_return;
            const float h = a->DentHeight();
            std::vector<Engine::Vector3> vertices(a->restVertices.size());
            for (size_t i = 0; i < vertices.size(); ++i) {
                const Engine::Vector3& v = a->restVertices[i];
                // Blends from the resting vertex, not the last frame's, so steps don't accumulate.
                vertices[i] = v.z > h ? Engine::Vector3(v.x, v.y, v.z + t * (a->dentedVertices[i].z - v.z)) : v;
            }
            a->mesh->setVertices(std::move(vertices));
            // The triangles set again only when something else changed them.
            if (a->mesh->triangles() != a->triangles) a->mesh->setTriangles(a->triangles);
            a->mesh->RecalculateNormals();
            a->mesh->RecalculateBounds();
            co_await Engine::WaitForSeconds{a->stepSeconds};
            t += step;
        }
    }
};

void MeshAnima::Awake() {
    auto* filter = gameObject()->GetComponent<Engine::MeshFilter>();
    mesh = filter ? filter->mesh() : nullptr;
    if (mesh) {
        restVertices = mesh->vertices();
        triangles = mesh->triangles();
    }
    maxDepth = 0;
    for (const Engine::Vector3& v : restVertices) maxDepth = std::max(maxDepth, std::fabs(v.z));
    if (auto* sphere = gameObject()->GetComponent<Engine::SphereCollider>()) sphere->center = Engine::Vector3(0, 0, 0);
}

void MeshAnima::OnEnter() {
    const float h = DentHeight();
    dentedVertices.clear();
    dentedVertices.reserve(restVertices.size());
    // With maxDepth 1 the height is 0.55, and a vertex at z 0.75 goes to -0.13 + 0.55 - 0.2 =
    // 0.22. The last step, at t = 0.9, leaves it at about 0.273.
    for (const Engine::Vector3& v : restVertices)
        dentedVertices.push_back(v.z > h ? Engine::Vector3(v.x, v.y, dentOffset + h - (v.z - h)) : v);
    StartCoroutine(MeshAnimaDent::Run(Engine::Ref<MeshAnima>(this)));
}

}  // namespace GameFramework::MineGame
