#pragma once
// RecordKeys: how the keys of one save record are formed in the settings store.
//
//   slot record s     scalar  base + s                 "PlayerLevel1"
//                     element base + i + s             "Item30" (element 3, slot 0)
//   stage record      scalar  base                     "PlayerLevel"
//                     element base + i (i < 10)        "Item3"
//                             base + "_" + i (i >= 10) "Item_10"
//   carried-over      scalar  "Temp" + base            "TempPlayerLevel"
//                     element "Temp" + base + i        "TempItem3"
//
// Index and slot digits are joined without a separator, so the stage record's element 10, 11 or
// 12 ("Item10") would be the slot record's element 1 of slot 0, 1 or 2. The stage record
// therefore writes its elements from 10 up with a "_" before the index; every other key keeps
// its plain form. Its writer and reader both go through this class.

#include <string>
#include <string_view>

namespace game {

class RecordKeys {
public:
    enum class Family { Slot, Stage, CarriedOver };

    static RecordKeys Slot(int slot) { return RecordKeys(Family::Slot, slot); }
    static RecordKeys Stage() { return RecordKeys(Family::Stage, 0); }
    static RecordKeys CarriedOver() { return RecordKeys(Family::CarriedOver, 0); }

    Family family() const { return family_; }
    int slot() const { return slot_; }

    std::string Scalar(std::string_view base) const;
    std::string Element(std::string_view base, int index) const;

private:
    RecordKeys(Family family, int slot) : family_(family), slot_(slot) {}
    Family family_;
    int slot_;
};

/// The loose keys and the respawn point.
namespace keys {
inline constexpr const char* kSaveSlot = "SaveSlot";
inline constexpr const char* kLoadgame = "Loadgame";
inline constexpr const char* kPreviousSave = "PreviousSave";
inline constexpr const char* kPlayerX = "PlayerX";
inline constexpr const char* kPlayerY = "PlayerY";
inline constexpr const char* kPlayerZ = "PlayerZ";
/// "Loadgame" holds this while a saved game is being continued; "PreviousSave" always holds it.
inline constexpr int kMarker = 10;
inline constexpr int kSlotCount = 3;
}  // namespace keys

}  // namespace game
