#pragma once
// Helpers for tests that drive a world's GUI by the texts it shows, as a player would.

#include <string_view>

#include "engine/gui/Gui.h"
#include "support/TestWorld.h"

namespace testing_support {

/// Presses and releases the pointer on the control that the last frame drew with `text` (two
/// frames); false, with no frame run, when no visible control shows it.
inline bool ClickText(TestWorld& world, std::string_view text) {
    engine::Gui* gui = world.Get<engine::Gui>();
    if (!gui || !gui->ClickByText(text)) return false;
    world.Run(2);
    return true;
}

/// Whether the last frame showed a control with exactly `text`.
inline bool Shows(const engine::World& world, std::string_view text) {
    const engine::Gui* gui = world.Get<engine::Gui>();
    return gui && gui->record().IsShown(text);
}

}  // namespace testing_support
