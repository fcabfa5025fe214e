/*
 * Edits the bindings table one slot at a time and converts control lists to and from text. A slot
 * only names a place: PartList resolves it to the stored list, which mixes the controls of several
 * devices, and OfDevice picks the first one of the slot's device. Rebind builds on both, and walks
 * SlotsOf to find who else uses the control.
 */
#include "engine/input/Rebinding.h"

#include <algorithm>

namespace engine {
namespace {

std::vector<Control>::iterator OfDevice(std::vector<Control>& list, ControlDevice device) {
    return std::find_if(list.begin(), list.end(), [&](Control c) { return DeviceOf(c) == device; });
}

}  // namespace

// The result points into `bindings`, so edits through it change the table, and it must not be kept
// across adding or removing entries. Key names are compared as parsed keys; a name that is no key
// matches nothing.
std::vector<Control>* PartList(InputBindings& bindings, const std::string& name, BindingPart part) {
    if (part == BindingPart::Key) {
        const std::optional<Key> key = KeyFromName(name);
        for (KeyAlias& k : bindings.keys)
            if (key && k.key == *key) return &k.controls;
        return nullptr;
    }
    for (AxisBinding& a : bindings.axes)
        if (a.name == name) return part == BindingPart::Positive ? &a.positive : &a.negative;
    return nullptr;
}

std::vector<BindingSlot> SlotsOf(const InputBindings& bindings) {
    std::vector<BindingSlot> slots;
    constexpr ControlDevice kDevices[] = {ControlDevice::Keyboard, ControlDevice::Mouse, ControlDevice::Gamepad};
    for (const AxisBinding& a : bindings.axes) {
        // Purely analog entries (the look axes) have no buttons to rebind.
        if (a.positive.empty() && a.negative.empty()) continue;
        // The positive side is offered even when it is empty, so an entry with only a negative
        // side still gets six slots; one with only a positive side gets three.
        for (ControlDevice d : kDevices) slots.push_back({a.name, BindingPart::Positive, d});
        if (!a.negative.empty())
            for (ControlDevice d : kDevices) slots.push_back({a.name, BindingPart::Negative, d});
    }
    for (const KeyAlias& k : bindings.keys)
        for (ControlDevice d : {ControlDevice::Mouse, ControlDevice::Gamepad})
            slots.push_back({std::string(KeyName(k.key)), BindingPart::Key, d});
    return slots;
}

std::optional<Control> ControlOf(const InputBindings& bindings, const BindingSlot& slot) {
    // The cast only lets the const table share PartList; the list is read here and never changed.
    auto* list = PartList(const_cast<InputBindings&>(bindings), slot.name, slot.part);
    if (!list) return std::nullopt;
    auto it = OfDevice(*list, slot.device);
    return it == list->end() ? std::nullopt : std::optional<Control>(*it);
}

RebindOutcome Rebind(InputBindings& bindings, const BindingSlot& slot, Control control) {
    RebindOutcome out;
    std::vector<Control>* list = PartList(bindings, slot.name, slot.part);
    // Refusals leave before anything is modified, with `ok` still false.
    if (!list || DeviceOf(control) != slot.device) return out;
    if (slot.part == BindingPart::Key && DeviceOf(control) == ControlDevice::Keyboard) return out;
    out.ok = true;
    const std::optional<Control> previous = ControlOf(bindings, slot);
    // Binding the control a slot already has succeeds without a clash. An empty slot never
    // compares equal, so it goes on.
    if (previous == control) return out;

    // SlotsOf returns copies, so the lists can be edited inside the loop.
    for (const BindingSlot& other : SlotsOf(bindings)) {
        // A part's list holds all its devices' controls: the clash is that device's slot.
        if (other == slot || other.device != slot.device) continue;
        std::vector<Control>* otherList = PartList(bindings, other.name, other.part);
        auto it = std::find(otherList->begin(), otherList->end(), control);
        if (it == otherList->end()) continue;
        out.clash = other;
        // If Jump has space and Fire has e, binding Jump to e gives Fire space. If Jump had no
        // key, Fire simply loses e.
        if (previous) {
            *it = *previous;
            out.swapped = previous;
        } else {
            otherList->erase(it);
        }
        break;
    }
    // Replaces only the device's first control, in place, so the list's order and its other
    // controls stay as they were.
    auto mine = OfDevice(*list, slot.device);
    if (mine != list->end())
        *mine = control;
    else
        list->push_back(control);
    return out;
}

std::string ControlListText(const std::vector<Control>& controls) {
    std::string text;
    for (Control c : controls) {
        if (!text.empty()) text += ", ";
        text += ControlName(c);
    }
    return text;
}

// Splits at commas and trims spaces, so "space, , gamepad a" yields two parts. Order and
// duplicates are kept, and `unknown` is appended to, not cleared.
std::vector<Control> ParseControlList(std::string_view text, std::vector<std::string>* unknown) {
    std::vector<Control> out;
    while (!text.empty()) {
        const size_t comma = text.find(',');
        // Without a comma the count is npos, and substr then takes all the remaining text.
        std::string_view part = text.substr(0, comma);
        text = comma == std::string_view::npos ? std::string_view() : text.substr(comma + 1);
        while (!part.empty() && part.front() == ' ') part.remove_prefix(1);
        while (!part.empty() && part.back() == ' ') part.remove_suffix(1);
        if (part.empty()) continue;
        if (std::optional<Control> c = ControlFromName(part))
            out.push_back(*c);
        else if (unknown)
            unknown->emplace_back(part);
    }
    return out;
}

}  // namespace engine
