#pragma once
// SetMainModelC: hands its model reference to the StatusC on the same object when it first runs.

#include "engine/scene/Component.h"
#include "engine/scene/Handles.h"

namespace game {

class SetMainModelC : public engine::Component {
public:
    engine::ObjectRef mainModel;

    void Start() override;

    static void Describe(engine::TypeBuilder<SetMainModelC>& t) { t.Field("mainModel", &SetMainModelC::mainModel); }
};

}  // namespace game
