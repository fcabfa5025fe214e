#pragma once
// What a level-up tells the components on the same object that want to mark it (a message on
// screen, a sound), kept as an interface so the status rules do not depend on the HUD.

namespace game {

class LevelUpListener {
public:
    /// The character has just reached `level`, once per gain however many levels it climbed.
    virtual void OnLevelUp(int level) = 0;

protected:
    ~LevelUpListener() = default;
};

}  // namespace game
