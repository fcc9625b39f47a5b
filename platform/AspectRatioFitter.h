#pragma once
// The aspect-ratio fitter of the engine stand-in: a layout component that keeps
// its rect at an aspect ratio, one side controlling the other.
#include <boost/describe.hpp>

#include "platform/GameObject.h"

namespace Engine {

class AspectRatioFitter : public Cloneable<AspectRatioFitter> {
public:
    enum class AspectMode { None = 0, WidthControlsHeight = 1, HeightControlsWidth = 2, FitInParent = 3, EnvelopeParent = 4 };
    AspectMode aspectMode = AspectMode::None;
    float aspectRatio = 1;
};

BOOST_DESCRIBE_STRUCT(AspectRatioFitter, (), (aspectMode, aspectRatio))

}  // namespace Engine
