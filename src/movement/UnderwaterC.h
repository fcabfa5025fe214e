#pragma once
// UnderwaterC: a body of water; the height of `surface` is the water surface S.
//
// Every frame it tints the view by the main camera's height alone (fog and the main light in
// water colours below S, the scene's own settings at or above it), and hands the player between
// ground and swim controls by the player's height: below the dive line (S − `surfaceEnterPlus`)
// ActivateWaterController switches the ground controls off and the swim controller on after
// `divingTime`; above the exit line (S − `surfaceExitPlus`) ActivateGroundController pushes the
// swimmer up for 0.2 s and switches back. Only heights count: the surface is a plane over the
// whole scene. Both routines are started by name.

#include "engine/core/Math.h"
#include "engine/scene/Component.h"
#include "engine/scene/Handles.h"

namespace game {

class UnderwaterC : public engine::Component {
public:
    engine::ObjectRef surface;
    float surfaceEnterPlus = 0.4f;
    float surfaceExitPlus = 0.95f;
    float fogDensity = 0.04f;
    engine::Color fogColor{0, 0.4f, 0.7f, 0.6f};
    float divingTime = 1.0f;
    engine::Prefab hitEffect;
    bool defaultFog = false;
    engine::Color defaultFogColor;
    float defaultFogDensity = 0;
    engine::Color defaultLightColor;
    float defaultLightIntensity = 0;
    engine::ObjectRef mainLight;
    engine::Color underWaterLightColor{0, 0.4f, 0.7f, 0.6f};
    float underWaterIntensity = 0.5f;
    bool cannotAttack = true;
    bool onEnter = false;
    bool onUnderwater = false;
    engine::ObjectRef mainCam;
    engine::ObjectRef player;
    bool jumping = false;

    engine::Routine ActivateWaterController();
    engine::Routine ActivateGroundController();

    /// The height of the water surface.
    float SurfaceHeight() const;

    void Start() override;
    void Update() override;

    static void Describe(engine::TypeBuilder<UnderwaterC>& t);

private:
    void Tint();
    /// Switches a component of the player on or off, when the player has one.
    template <class T>
    T* SetPlayerPart(bool enabled);
};

}  // namespace game
