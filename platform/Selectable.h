#pragma once
// The base of the UI toolkit's controls: an interactable flag, and selection by
// the event system (a press on a control selects it).
#include <boost/describe.hpp>

#include "platform/EventData.h"
#include "platform/GameObject.h"

namespace Engine {

class Selectable : public Behaviour, public ISelectHandler, public IDeselectHandler {
public:
    bool interactable = true;
    // Its own flag, and every canvas group above it (up to one that ignores its
    // parents) interactable too.
    bool IsInteractable() const;
    void OnSelect(BaseEventData&) override {}
    void OnDeselect(BaseEventData&) override {}

protected:
    Selectable() = default;
    Selectable(const Selectable& o) : Behaviour(o), ISelectHandler(), IDeselectHandler(), interactable(o.interactable) {}
};

BOOST_DESCRIBE_STRUCT(Selectable, (), (interactable))

}  // namespace Engine
