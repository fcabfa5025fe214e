#pragma once

// Changing the controls of the bindings table, one slot at a time, as a settings window does.
//
// A slot is one device's control for one part of an entry: the keyboard key of "Jump", the
// gamepad button of the negative side of "Horizontal", the gamepad button that also counts as the
// key "e". Binding a control that another slot already uses is a clash, resolved by swapping: the
// other slot takes the control this slot had (or loses the control when this slot had none), so
// no control ever does two things after a rebinding.

#include <optional>
#include <string>
#include <vector>

#include "engine/input/InputBindings.h"

namespace engine {

enum class BindingPart : std::uint8_t { Positive, Negative, Key };

struct BindingSlot {
    std::string name;  ///< the entry's name, or the key's name for BindingPart::Key
    BindingPart part = BindingPart::Positive;
    ControlDevice device = ControlDevice::Keyboard;
    friend bool operator==(const BindingSlot&, const BindingSlot&) = default;
};

/// What one rebinding did.
struct RebindOutcome {
    bool ok = false;                   ///< false: no such slot, or a control of another device
    std::optional<BindingSlot> clash;  ///< the slot that held the control and was swapped
    std::optional<Control> swapped;    ///< what that slot holds now (nothing when unset)
};

/// Every slot the table has, in its order: per entry the positive then negative side (the
/// negative only for entries that have one), per key its alias; each for keyboard, mouse and
/// gamepad. Keys offer mouse and gamepad slots only (the key itself is what the game reads).
std::vector<BindingSlot> SlotsOf(const InputBindings& bindings);

/// The slot's control, if it has one.
std::optional<Control> ControlOf(const InputBindings& bindings, const BindingSlot& slot);

/// Binds `control` to `slot`, swapping with the slot that already had it.
RebindOutcome Rebind(InputBindings& bindings, const BindingSlot& slot, Control control);

/// The list of controls a slot's part holds ("space, gamepad a"), for storing; and back. Names
/// that are no control are skipped and returned in `unknown`.
std::string ControlListText(const std::vector<Control>& controls);
std::vector<Control> ParseControlList(std::string_view text, std::vector<std::string>* unknown = nullptr);

/// The control list of an entry's part or a key's aliases; nullptr when there is none.
std::vector<Control>* PartList(InputBindings& bindings, const std::string& name, BindingPart part);

}  // namespace engine
