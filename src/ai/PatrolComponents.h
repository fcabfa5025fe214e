#pragma once
// The three patrol components: wandering for characters with nothing else to do.
//
//   PatrollingAiC          a monster (AIsetC) walking random headings while its AI is Idle;
//   PatrollingAiWaypointC  a monster walking its waypoints (random headings with fewer than two);
//   NPCPatrollingC         a non-player character (no AI) walking waypoints unless `freeze` is set.
//
// A monster's patrol pauses, timers and all, while its AI is not Idle and resumes where it was
// when the AI returns to Idle. All of them hold still while the game-wide freezeAll is set:
// PatrollingAiC and NPCPatrollingC stand idle and restart their rest, PatrollingAiWaypointC
// simply waits. Monster patrols take their model, clips, animation mode and animator from the AI.

#include "ai/AIsetC.h"
#include "ai/PatrolCycle.h"

namespace game {

/// What the two monster patrols share: the AI they follow.
class MonsterPatrol : public PatrolCycle {
public:
    engine::Ref<AIsetC> ai;

    void Start() override;

protected:
    /// True while the AI is Idle, the only state in which the patrol runs.
    bool AiIdle() const;
};

class PatrollingAiC : public MonsterPatrol {
public:
    void Update() override;
    static void Describe(engine::TypeBuilder<PatrollingAiC>& t);
};

class PatrollingAiWaypointC : public MonsterPatrol {
public:
    PatrollingAiWaypointC() { waypoints.resize(3); }
    void Update() override;
    static void Describe(engine::TypeBuilder<PatrollingAiWaypointC>& t);
};

class NPCPatrollingC : public PatrolCycle {
public:
    /// A frozen character stands idle.
    bool freeze = false;

    NPCPatrollingC() { waypoints.resize(3); }
    void Start() override;
    void Update() override;
    static void Describe(engine::TypeBuilder<NPCPatrollingC>& t);
};

}  // namespace game
