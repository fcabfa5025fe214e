#pragma once
// Pausing for system windows: an open window stops game time and frees the pointer; closing
// it restarts time and captures the pointer again. Windows open only while the game is not
// already paused, so two pausing windows never stack. Opening and closing play the window
// sound when the game has set one (WindowSound).

namespace engine {
class World;
}

namespace game {

/// Whether another window (or anything else) holds the game paused.
bool GamePaused(const engine::World& world);
/// Time scale 0, pointer unlocked and shown, the window sound.
void PauseForWindow(engine::World& world);
/// Time scale 1, then CaptureCursor, the window sound.
void ResumeFromWindow(engine::World& world);
/// Pointer locked and hidden, time left as it is (a conversation step that ends); the pointer
/// stays free while the touch controls are shown.
void CaptureCursor(engine::World& world);

}  // namespace game
