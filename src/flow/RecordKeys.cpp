/*
 * Builds the text key for one field or one array element of a save record, from a base name plus
 * the family and slot fixed when the RecordKeys was made.
 */
#include "flow/RecordKeys.h"

namespace game {

namespace {
constexpr const char* kCarriedOverPrefix = "Temp";
constexpr int kFirstCollidingStageIndex = 10;
}  // namespace

std::string RecordKeys::Scalar(std::string_view base) const {
    switch (family_) {
        case Family::Slot:
            return std::string(base) + std::to_string(slot_);
        case Family::Stage:
            return std::string(base);
        case Family::CarriedOver:
            return kCarriedOverPrefix + std::string(base);
    }
    // Reached only if family_ holds a value outside the enum.
    return std::string(base);
}

std::string RecordKeys::Element(std::string_view base, int index) const {
    const std::string i = std::to_string(index);
    switch (family_) {
        case Family::Slot:
            return std::string(base) + i + std::to_string(slot_);
        case Family::Stage:
            // Index 9 gives "Item9" and index 10 gives "Item_10"; moving the threshold would
            // orphan stage values already stored.
            return std::string(base) + (index >= kFirstCollidingStageIndex ? "_" : "") + i;
        case Family::CarriedOver:
            return kCarriedOverPrefix + std::string(base) + i;
    }
    return std::string(base) + i;
}

}  // namespace game
