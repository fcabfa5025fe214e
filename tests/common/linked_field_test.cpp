/*
 * Checks a link that reaches a component's field by object, component name and field name, without
 * the reader knowing the component's type. Bind comes first; reads and writes then go straight to
 * the live field. A link that cannot be resolved, or whose component has gone, reports itself
 * unbound, reads as a fallback or null, and drops writes.
 */
#include <gtest/gtest.h>

#include "common/LinkedField.h"
#include "status/StatusC.h"
#include "support/TestWorld.h"

namespace {

using testing_support::TestWorld;

TEST(LinkedField, ReadsAndWritesAFieldFoundByNames) {
    TestWorld world;
    engine::GameObject& player = world.CreateObject("Player");
    engine::GameObject& model = world.CreateObject("Model");
    auto& status = player.AddComponent<game::StatusC>();

    game::LinkedField doubleJump, mainModel, health;
    // A dot steps into a nested struct: doubleJump is a member of StatusC's hiddenStatus.
    doubleJump.Bind(&player, "StatusC", "hiddenStatus.doubleJump");
    mainModel.Bind(&player, "StatusC", "mainModel");
    health.Bind(&player, "StatusC", "health");

    doubleJump.WriteBool(true);
    EXPECT_TRUE(status.hiddenStatus.doubleJump);
    mainModel.WriteObject(&model);
    EXPECT_EQ(status.mainModel.get(), &model);
    EXPECT_EQ(mainModel.ReadObject(), &model);
    health.WriteJson(42);
    EXPECT_EQ(status.health, 42);
    EXPECT_EQ(health.ReadJson(), 42);
    // A field of another kind is neither read nor written as a flag.
    health.WriteBool(true);
    EXPECT_EQ(status.health, 42);
    EXPECT_TRUE(health.ReadBool(true));
}

TEST(LinkedField, AMissingComponentOrFieldReadsAsTheFallbackAndWritesNowhere) {
    TestWorld world;
    engine::GameObject& player = world.CreateObject("Player");
    player.AddComponent<game::StatusC>();
    struct Case {
        engine::GameObject* object;
        const char* component;
        const char* field;
    };
    // The four cases break one step of the lookup each: no object, an unknown component, an
    // unknown field, and a known struct with an unknown member.
    for (const Case& c : {Case{nullptr, "StatusC", "freeze"}, Case{&player, "NoSuchC", "freeze"},
                          Case{&player, "StatusC", "noSuchField"}, Case{&player, "StatusC", "hiddenStatus.noSuch"}}) {
        game::LinkedField link;
        link.Bind(c.object, c.component, c.field);
        EXPECT_FALSE(link.bound()) << c.component << "." << c.field;
        EXPECT_TRUE(link.ReadBool(true));
        EXPECT_EQ(link.ReadObject(), nullptr);
        EXPECT_TRUE(link.ReadJson().is_null());
        link.WriteBool(true);
        link.WriteJson(1);
    }
}

TEST(LinkedField, ALinkToADestroyedComponentGoesQuiet) {
    TestWorld world;
    engine::GameObject& player = world.CreateObject("Player");
    auto& status = player.AddComponent<game::StatusC>();
    game::LinkedField freeze;
    freeze.Bind(&player, "StatusC", "freeze");
    ASSERT_TRUE(freeze.bound());
    world.Destroy(&status);
    // The frame lets the destruction take effect; the link must then notice by itself, as nobody
    // binds it again. ReadBool without an argument falls back to false.
    world.Step(testing_support::kFrame);
    EXPECT_FALSE(freeze.bound());
    EXPECT_FALSE(freeze.ReadBool());
}

}  // namespace
