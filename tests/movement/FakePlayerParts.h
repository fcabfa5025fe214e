/*
 * Keeps the attack state in plain public fields behind the virtual interface, so a test can set a
 * field and let movement code see it through a getter, or let movement call a setter and then read
 * the field. Apart from mapping the aiming type to a bool and back, no logic sits between the two
 * sides. The enum table and the type description give the engine the same data by name.
 */
#pragma once
// A stand-in for the player's attack controller, which combat builds: it carries just the
// fields movement reads and writes through AttackState, under the controller's names. The
// player's status is the real StatusC (status sits below movement).

#include "engine/scene/Component.h"
#include "engine/scene/Handles.h"
#include "movement/AttackState.h"
#include "status/StatusC.h"

namespace movement_test {

using game::StatusC;

enum class AimType { Normal = 0, Raycast = 1 };
// The argument serves just to pick the overload by type. The table is static because the returned
// span points into it and would dangle over a local array.
inline std::span<const engine::EnumEntry> DescribeEnum(AimType) {
    static constexpr engine::EnumEntry entries[] = {{"Normal", 0}, {"Raycast", 1}};
    return entries;
}

class AttackTriggerC : public game::AttackState {
public:
    engine::ObjectRef mainModel;
    bool useMecanim = false;
    bool isCasting = false;
    bool flinch = false;
    bool freeze = false;
    AimType aimingType = AimType::Normal;
    engine::ObjectRef cameraZoomPoint;
    engine::ObjectRef Maincam;

    bool UsesMecanim() const override { return useMecanim; }
    void SetUseMecanim(bool on) override { useMecanim = on; }
    engine::GameObject* MainModel() const override { return mainModel; }
    bool Casting() const override { return isCasting; }
    bool Flinching() const override { return flinch; }
    bool RaycastAiming() const override { return aimingType == AimType::Raycast; }
    void SetRaycastAiming(bool on) override { aimingType = on ? AimType::Raycast : AimType::Normal; }
    engine::GameObject* CameraZoomPoint() const override { return cameraZoomPoint; }
    engine::GameObject* MainCamera() const override { return Maincam; }
    void SetFreeze(bool on) override { freeze = on; }

    // A field added to the class stays out of its type description until it is listed here too.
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
