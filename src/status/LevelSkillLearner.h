#pragma once
// What a level-up asks of the skill window on the same object (the player's), kept as an
// interface so the status rules do not depend on the skill database.

namespace game {

class LevelSkillLearner {
public:
    /// Walks the skills tied to levels in order and adds every one whose level is at most
    /// `level`; skills already known are ignored.
    virtual void LearnSkillsUpToLevel(int level) = 0;

protected:
    ~LevelSkillLearner() = default;
};

}  // namespace game
