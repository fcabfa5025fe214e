#pragma once
// GainEXPC: an experience pickup. The moment its object enters the scene it gives the player a
// fixed amount of experience; a monster's death body carries one to reward the kill.

#include "engine/scene/Component.h"
#include "engine/scene/Handles.h"

namespace game {

class GainEXPC : public engine::Component {
public:
    int expGain = 20;
    engine::ObjectRef player;  // the object tagged "Player", found on start

    void Start() override;

    static void Describe(engine::TypeBuilder<GainEXPC>& t);
};

}  // namespace game
