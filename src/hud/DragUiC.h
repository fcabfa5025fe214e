#pragma once
// DragUiC: makes a canvas panel draggable: while the pointer drags it, the panel's pivot sits
// under the pointer, wherever on the panel the drag began. The panel is the element on the same
// object; its drag event is taken as soon as the component starts (OnDrag may also be bound to
// it by content).

#include "engine/scene/Component.h"

namespace game {

class DragUiC : public engine::Component {
public:
    /// Moves the panel's pivot to the pointer.
    void OnDrag();

    void Start() override;
    void OnDestroy() override;

    static void Describe(engine::TypeBuilder<DragUiC>& t);

private:
    void MoveTo(engine::vec2 screenPos);
};

}  // namespace game
