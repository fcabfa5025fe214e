/*
 * Makes the movement, camera, animation, mount and water components known to the engine's
 * component registry through a single function that the program's setup can call. It holds no
 * state of its own.
 */
#include "movement/MovementComponents.h"

#include "engine/scene/ComponentRegistry.h"
#include "movement/ARPGcameraC.h"
#include "movement/CharacterMotorC.h"
#include "movement/MinimapCameraC.h"
#include "movement/MountActivatorC.h"
#include "movement/MountControllerC.h"
#include "movement/MouseOrbitC.h"
#include "movement/OccluderFadeC.h"
#include "movement/PlayerAnimationC.h"
#include "movement/PlayerInputControllerC.h"
#include "movement/PlayerMecanimAnimationC.h"
#include "movement/SetAnimationSpeedC.h"
#include "movement/SwitchAimModeC.h"
#include "movement/UnderwaterC.h"
#include "movement/UnderwaterControllerC.h"
#include "movement/UpperBodyAnimationMixC.h"
#include "movement/WaterZoneC.h"

namespace game {

// Each type is handed over as a template argument, so its header has to be included above. A new
// component of this module needs both its include and its Register line here; the registry it
// fills belongs to the caller and is only borrowed for the call.
void RegisterMovementComponents(engine::ComponentRegistry& registry) {
    registry.Register<CharacterMotorC>();
    registry.Register<PlayerInputControllerC>();
    registry.Register<PlayerAnimationC>();
    registry.Register<PlayerMecanimAnimationC>();
    registry.Register<UpperBodyAnimationMixC>();
    registry.Register<SetAnimationSpeedC>();
    registry.Register<ARPGcameraC>();
    registry.Register<OccluderFadeC>();
    registry.Register<SwitchAimModeC>();
    registry.Register<MinimapCameraC>();
    registry.Register<MouseOrbitC>();
    registry.Register<MountActivatorC>();
    registry.Register<MountControllerC>();
    registry.Register<UnderwaterC>();
    registry.Register<UnderwaterControllerC>();
    registry.Register<WaterZoneC>();
}

}  // namespace game
