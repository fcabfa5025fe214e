// Map transfers and checkpoints: teleporters, conditional teleporters, checkpoints, reset zones.

#include <gtest/gtest.h>

#include <filesystem>

#include "common/GameState.h"
#include "engine/store/Settings.h"
#include "status/StatusC.h"
#include "support/GameplayWorld.h"
#include "world/CheckPointC.h"
#include "world/ConditionTeleportC.h"
#include "world/ResetPlayerPositionC.h"
#include "world/TeleporterC.h"
#include "world/TransferAdvert.h"

using namespace engine;
using testing_support::GameplayWorld;

namespace {

/// Counts the "DestroySelf" messages a mount receives; the ridden one stays, as mounts do.
class MountProbeC : public Component {
public:
    bool ridden = false;
    // Raised before the ridden check, so a ridden mount that stays still shows how often it was
    // told.
    int told = 0;
    void DestroySelf() {
        ++told;
        if (!ridden) world().Destroy(&gameObject());
    }
    // Registers the method under its message name. A message finds its receiver by that string, so
    // without this entry the count would stay at 0.
    static void Describe(TypeBuilder<MountProbeC>& t) { t.Method("DestroySelf", &MountProbeC::DestroySelf); }
};

// Tests place one volume at the origin and move the player, who starts 20 units away, into it by
// setting the position. The player is kept across map loads, so the raw player and status pointers
// can still be read after a transfer.
class Transfer : public ::testing::Test {
protected:
    void SetUp() override {
        player = &world.MakePlayer({0, 1, -20});
        status = &player->AddComponent<game::StatusC>();
        world.DontDestroyOnLoad(*player);
        // Records the scene active at the moment of the call. An advert shown after the load would
        // record the arrival map instead of the map being left.
        game::TransferAdvert::Install(world, [this](World&) { adverts.push_back(world.activeScene().name); });
        world.Run(1);
    }
    /// A volume at the origin carrying a new `T`.
    template <class T>
    T& Volume(const char* name) {
        return world.MakeVolume(name, {0, 1, 0}, {2, 2, 2}).AddComponent<T>();
    }
    // Both kinds carry the "Mount" tag. Only the ridden one is kept across loads, so it can be
    // inspected in the arrival map.
    GameObject& Mount(bool ridden) {
        GameObject& m = world.CreateObject(ridden ? "Ridden" : "Idle");
        m.SetTag("Mount");
        m.AddComponent<MountProbeC>().ridden = ridden;
        if (ridden) world.DontDestroyOnLoad(m);
        return m;
    }
    void WalkIn() {
        player->transform().SetPosition({0, 1, 0});
        world.Run(2);
    }
    // Takes the player outside for two frames first, because a volume reacts to an entry and not
    // to a player who is already standing in it.
    void WalkOutAndIn() {
        player->transform().SetPosition({0, 1, -20});
        world.Run(2);
        WalkIn();
    }

    GameplayWorld world;
    GameObject* player = nullptr;
    game::StatusC* status = nullptr;
    std::vector<std::string> adverts;  // the scene each interstitial was shown in
};

TEST_F(Transfer, ATeleporterNamesTheArrivalShowsAnAdvertRemovesIdleMountsAndLoadsTheMap) {
    auto& teleporter = Volume<game::TeleporterC>("Portal");
    teleporter.teleportToMap = "TransferArrival";
    // ObjectRef turns false once its object is destroyed, so both mounts can be checked after the
    // load, where a raw pointer to the idle one would dangle.
    ObjectRef idle = &Mount(false), ridden = &Mount(true);
    const std::string from = world.activeScene().name;
    WalkIn();
    // The test never sets this name, so it is the teleporter's default. The last check shows that
    // the arrival map holds an object of that name.
    EXPECT_EQ(status->spawnPointName, "PlayerSpawn1");
    ASSERT_EQ(adverts, std::vector<std::string>{from}) << "one advert, shown on the way out";
    EXPECT_EQ(world.activeScene().name, "TransferArrival");
    EXPECT_FALSE(idle);
    ASSERT_TRUE(ridden) << "the ridden mount travels with the player";
    EXPECT_EQ(ridden->GetComponent<MountProbeC>()->told, 1);
    EXPECT_NE(world.Find("PlayerSpawn1"), nullptr);
}

TEST_F(Transfer, ATeleporterThatForbidsMountsIgnoresARidingPlayer) {
    auto& teleporter = Volume<game::TeleporterC>("Portal");
    teleporter.teleportToMap = "TransferArrival";
    teleporter.allowMountEnter = false;
    // This flag is what the teleporter takes as riding. It is cleared further down, and the same
    // volume then works on the next entry.
    game::GameState::Of(world).freezePlayer = true;
    WalkIn();
    EXPECT_TRUE(status->spawnPointName.empty());
    EXPECT_TRUE(adverts.empty());
    EXPECT_NE(world.activeScene().name, "TransferArrival");
    game::GameState::Of(world).freezePlayer = false;
    WalkOutAndIn();
    EXPECT_EQ(world.activeScene().name, "TransferArrival");
}

// The idle mount survives and no spawn name or advert is left behind, so the map has to be looked
// up before any side effect of the transfer.
TEST_F(Transfer, AMissingMapIsReportedAndChangesNothing) {
    auto& teleporter = Volume<game::TeleporterC>("Portal");
    teleporter.teleportToMap = "Nowhere";
    ObjectRef idle = &Mount(false);
    WalkIn();
    EXPECT_EQ(world.log().Count("no map named \"Nowhere\""), 1u);
    EXPECT_TRUE(status->spawnPointName.empty());
    EXPECT_TRUE(adverts.empty());
    EXPECT_TRUE(idle);
}

TEST_F(Transfer, WithoutAnAdManagerTheTransferSaysSoAndGoesOn) {
    // Empties the callback but leaves the subsystem installed. The advert is skipped with a log
    // line while the load still happens.
    world.Get<game::TransferAdvert>()->showAndLoadNext = nullptr;
    Volume<game::TeleporterC>("Portal").teleportToMap = "TransferArrival";
    WalkIn();
    EXPECT_EQ(world.log().Count("Interstitial skipped: no ad manager in this map"), 1u);
    EXPECT_EQ(world.activeScene().name, "TransferArrival");
}

TEST_F(Transfer, AConditionalTeleporterWaitsForItsEventVariable) {
    auto& gate = Volume<game::ConditionTeleportC>("Seal");
    gate.teleportToMap = "TransferArrival";
    WalkIn();
    WalkOutAndIn();
    // The player is recorded even when the gate refuses the transfer.
    EXPECT_EQ(gate.player.get(), player);
    EXPECT_NE(world.activeScene().name, "TransferArrival") << "event 2 is below 5, each time";
    // The limit is inclusive: exactly 5 opens the gate. Event 2 and the limit 5 are defaults here,
    // since the test sets neither.
    game::GameState::Of(world).eventVar[2] = 5;
    WalkOutAndIn();
    EXPECT_EQ(status->spawnPointName, "PlayerSpawnPointC");
    EXPECT_EQ(world.activeScene().name, "TransferArrival");
    EXPECT_TRUE(adverts.empty()) << "no advert on this way";
}

TEST_F(Transfer, AConditionalTeleporterThatWaitsForItsCallOnlyRecordsThePlayer) {
    auto& gate = Volume<game::ConditionTeleportC>("Seal");
    gate.teleportToMap = "TransferArrival";
    gate.teleportWhenTrigger = false;
    // 9 is above the limit of 5, so only the cleared teleportWhenTrigger holds the transfer back
    // until "ChangeMap" is sent.
    game::GameState::Of(world).eventVar[2] = 9;
    WalkIn();
    EXPECT_EQ(gate.player.get(), player);
    EXPECT_NE(world.activeScene().name, "TransferArrival");
    gate.gameObject().SendMessage("ChangeMap");
    world.Run(1);
    EXPECT_EQ(world.activeScene().name, "TransferArrival");
}

TEST_F(Transfer, AConditionalTeleporterOnAnEventOutsideTheTableNeverOpens) {
    auto& gate = Volume<game::ConditionTeleportC>("Seal");
    gate.teleportToMap = "TransferArrival";
    gate.eventId = 20;
    // Every entry of the table would satisfy the limit, so the gate can stay shut only because id
    // 20 has no entry.
    game::GameState::Of(world).eventVar.fill(9);
    WalkIn();
    EXPECT_EQ(world.log().Count("event id 20 is outside the event variables"), 1u);
    EXPECT_NE(world.activeScene().name, "TransferArrival");
}

TEST_F(Transfer, ACheckpointRecordsWhereThePlayerTouchedIt) {
    const auto dir = std::filesystem::path(::testing::TempDir()) / "checkpoint";
    // Removes values stored by an earlier run, so the numbers read below can only come from this
    // one.
    std::filesystem::remove_all(dir);
    auto& settings = world.AddSubsystem<Settings>(world, dir);
    Volume<game::CheckPointC>("Checkpoint");
    // Off the volume's centre at (0, 1, 0) on all three axes, which tells the player's position
    // apart from the checkpoint's.
    player->transform().SetPosition({0.5f, 1.25f, -0.5f});
    world.Run(2);
    EXPECT_EQ(settings.store().GetInt("PreviousSave"), 10);
    EXPECT_FLOAT_EQ(settings.store().GetFloat("PlayerX"), 0.5f);
    EXPECT_NEAR(settings.store().GetFloat("PlayerY"), 1.25f, 0.05f);
    EXPECT_FLOAT_EQ(settings.store().GetFloat("PlayerZ"), -0.5f);
    EXPECT_EQ(world.log().Count("Saved"), 1u);
}

TEST_F(Transfer, AResetZonePutsThePlayerBackKeepingItsRotation) {
    GameObject& back = world.CreateObject("Ledge");
    back.transform().SetPosition({10, 2, 10});
    auto& reset = Volume<game::ResetPlayerPositionC>("Pit");
    reset.returnToPos = &back;
    const quat facing = glm::angleAxis(glm::radians(90.0f), vec3(0, 1, 0));
    player->transform().SetRotation(facing);
    WalkIn();
    EXPECT_EQ(player->transform().position(), vec3(10, 2, 10));
    // The dot product of two equal unit quaternions is 1. The ledge is unrotated, so taking over
    // its rotation would give cos 45°, about 0.71, and fail.
    EXPECT_NEAR(glm::dot(player->transform().rotation(), facing), 1.0f, 1e-5f);
}

}  // namespace
