#pragma once
// Pausing for system windows: an open window stops game time and frees the pointer; closing
// it restarts time and captures the pointer again. Windows open only while the game is not
// already paused, so two pausing windows never stack.

namespace engine {
class World;
}

namespace game {

/// Whether another window (or anything else) holds the game paused.
bool GamePaused(const engine::World& world);
/// Time scale 0, pointer unlocked and shown.
void PauseForWindow(engine::World& world);
/// Time scale 1, then CaptureCursor.
void ResumeFromWindow(engine::World& world);
/// Pointer locked and hidden, time left as it is (a conversation step that ends); the pointer
/// stays free while the touch controls are shown.
void CaptureCursor(engine::World& world);

}  // namespace game
