#pragma once
// What every renderer of a scene object shares: the sorting layer it draws in and
// its order within that layer. Sprite renderers and mesh renderers derive from it.
#include <boost/describe.hpp>
#include <string>

#include "platform/GameObject.h"
#include "platform/UI.h"

namespace Engine {

class Renderer : public Behaviour {
public:
    std::string sortingLayerName = SortingLayer::kDefault;
    int sortingOrder = 0;

    int sortingLayerID() const { return SortingLayer::NameToID(sortingLayerName); }

protected:
    Renderer() = default;
    Renderer(const Renderer&) = default;
};

BOOST_DESCRIBE_STRUCT(Renderer, (), (sortingLayerName, sortingOrder))

}  // namespace Engine
