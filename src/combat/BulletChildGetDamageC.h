#pragma once
// BulletChildGetDamageC: a second hit volume of a carrier that shares the main carrier's
// strength and side. It has no shooter of its own, so its hits drain no life and update no
// enemy health bar.

#include "engine/scene/Component.h"
#include "engine/scene/Handles.h"

namespace game {

class BulletChildGetDamageC : public engine::Component {
public:
    engine::ObjectRef master;  // the main carrier

    void Start() override;

    static void Describe(engine::TypeBuilder<BulletChildGetDamageC>& t);
};

}  // namespace game
