#pragma once
// A scene object's sprite: the sprite it shows and its tint, sorted as a renderer.
#include <boost/describe.hpp>
#include <memory>

#include "platform/Color.h"
#include "platform/GameObject.h"
#include "platform/Renderer.h"

namespace Engine {

class Sprite;

class SpriteRenderer : public Cloneable<SpriteRenderer, Renderer> {
public:
    std::shared_ptr<Sprite> sprite;
    Color color = Color::white();
};

BOOST_DESCRIBE_STRUCT(SpriteRenderer, (Renderer), (sprite, color))

}  // namespace Engine
