#pragma once
// The dent of a popped bubble: the part of its mesh above 55 % of its depth is
// mirrored below that height (and pushed 0.13 further), in ten steps 0.01 s apart.
#include <memory>
#include <vector>

#include "platform/GameObject.h"
#include "platform/Math.h"

namespace Engine {
class Mesh;
}

namespace GameFramework::MineGame {

class MeshAnima : public Engine::Cloneable<MeshAnima> {
public:
    std::shared_ptr<Engine::Mesh> mesh;
    std::vector<Engine::Vector3> restVertices;
    std::vector<int> triangles;
    float dentRatio = 0.55f;
    float dentOffset = -0.13f;
    int dentSteps = 10;
    float stepSeconds = 0.01f;
    float maxDepth = 0;
    std::vector<Engine::Vector3> dentedVertices;

    void Awake() override;
    // Starts the dent.
    void OnEnter();

private:
    float DentHeight() const { return dentRatio * maxDepth; }
    friend struct MeshAnimaDent;
};

}  // namespace GameFramework::MineGame
