#pragma once
// Stand-ins for the player's status and attack controller, which other areas of the game
// build: they carry just the fields movement reads and writes, under the same names, so the
// links by name are exercised as they will be with the real components.

#include "engine/scene/Component.h"
#include "engine/scene/Handles.h"

namespace movement_test {

struct HiddenStat {
    bool doubleJump = false;
    static void Describe(engine::TypeBuilder<HiddenStat>& t) { t.Field("doubleJump", &HiddenStat::doubleJump); }
};

class StatusC : public engine::Component {
public:
    engine::ObjectRef mainModel;
    bool freeze = false;
    bool dodge = false;
    HiddenStat hiddenStatus;
    static void Describe(engine::TypeBuilder<StatusC>& t) {
        t.Field("mainModel", &StatusC::mainModel)
            .Field("freeze", &StatusC::freeze)
            .Field("dodge", &StatusC::dodge)
            .Field("hiddenStatus", &StatusC::hiddenStatus);
    }
};

enum class AimType { Normal = 0, Raycast = 1 };
inline std::span<const engine::EnumEntry> DescribeEnum(AimType) {
    static constexpr engine::EnumEntry entries[] = {{"Normal", 0}, {"Raycast", 1}};
    return entries;
}

class AttackTriggerC : public engine::Component {
public:
    engine::ObjectRef mainModel;
    bool useMecanim = false;
    bool isCasting = false;
    bool flinch = false;
    bool freeze = false;
    AimType aimingType = AimType::Normal;
    engine::ObjectRef cameraZoomPoint;
    engine::ObjectRef Maincam;
    static void Describe(engine::TypeBuilder<AttackTriggerC>& t) {
        t.Field("mainModel", &AttackTriggerC::mainModel)
            .Field("useMecanim", &AttackTriggerC::useMecanim)
            .Field("isCasting", &AttackTriggerC::isCasting)
            .Field("flinch", &AttackTriggerC::flinch)
            .Field("freeze", &AttackTriggerC::freeze)
            .Field("aimingType", &AttackTriggerC::aimingType)
            .Field("cameraZoomPoint", &AttackTriggerC::cameraZoomPoint)
            .Field("Maincam", &AttackTriggerC::Maincam);
    }
};

}  // namespace movement_test
