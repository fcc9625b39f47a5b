#pragma once
// A scene object's sprite: the sprite it shows and its tint.
#include <boost/describe.hpp>
#include <memory>

#include "platform/Color.h"
#include "platform/GameObject.h"

namespace Engine {

class Sprite;

class SpriteRenderer : public Cloneable<SpriteRenderer> {
public:
    std::shared_ptr<Sprite> sprite;
    Color color = Color::white();
};

BOOST_DESCRIBE_STRUCT(SpriteRenderer, (), (sprite, color))

}  // namespace Engine
