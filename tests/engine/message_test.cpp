// Messages by name: receivers, arguments, results.

#include <gtest/gtest.h>

#include "support/TestWorld.h"

using namespace engine;
using testing_support::TestWorld;

namespace {

// Its handlers leave their effect in public fields, so a test can see that a call arrived and
// which arguments it carried.
class TargetC : public Component {
public:
    // The second argument reduces the damage: 30 and 10 take 20 from health and return "20".
    std::string OnDamage(int atk, int element) {
        health -= atk - element;
        return std::to_string(atk - element);
    }
    void Flinch(vec3 direction) { lastFlinch = direction; }
    void Ping() { ++pings; }
    // The sender may be null, in which case the greeting is just the text.
    void Greet(std::string who, GameObject* from) { greeting = who + (from ? " from " + from->name() : ""); }
    int health = 100, pings = 0;
    vec3 lastFlinch{0};
    std::string greeting;

    // SendMessage finds handlers by these strings, so a method left out here cannot be reached by
    // name.
    static void Describe(TypeBuilder<TargetC>& t) {
        t.Field("health", &TargetC::health)
            .Method("OnDamage", &TargetC::OnDamage)
            .Method("Flinch", &TargetC::Flinch)
            .Method("Ping", &TargetC::Ping)
            .Method("Greet", &TargetC::Greet);
    }
};

// Shares the name "Ping" with TargetC, which gives one message two receivers on the same object.
class OtherC : public Component {
public:
    void Ping() { ++pings; }
    int pings = 0;
    static void Describe(TypeBuilder<OtherC>& t) { t.Method("Ping", &OtherC::Ping); }
};

TEST(Messages, ReachEveryDeclaringComponentEnabledOrNot) {
    TestWorld world;
    GameObject& o = world.CreateObject("Goblin");
    auto& target = o.AddComponent<TargetC>();
    auto& other = o.AddComponent<OtherC>();
    // Disabling a component does not stop messages to it; deactivating the whole object does, as
    // the last test shows.
    other.SetEnabled(false);
    const MessageResult r = o.SendMessage("Ping");
    EXPECT_EQ(r.receivers, 2);
    EXPECT_EQ(target.pings, 1);
    EXPECT_EQ(other.pings, 1);
}

TEST(Messages, CarryArgumentsAndReturnTheResult) {
    TestWorld world;
    GameObject& o = world.CreateObject("Goblin");
    auto& target = o.AddComponent<TargetC>();
    const MessageResult r = o.SendMessage("OnDamage", 30, 10);
    EXPECT_EQ(r.receivers, 1);
    // std::get throws if the result holds another type, so this checks the type as well as the
    // value.
    EXPECT_EQ(std::get<std::string>(r.result), "20");
    EXPECT_EQ(target.health, 80);
    o.SendMessage("Flinch", vec3(0, 0, 1));
    EXPECT_EQ(target.lastFlinch, vec3(0, 0, 1));
    GameObject& hero = world.CreateObject("Hero");
    o.SendMessage("Greet", std::string("hello"), &hero);
    EXPECT_EQ(target.greeting, "hello from Hero");
    // A float that holds a whole number converts to an integer parameter.
    o.SendMessage("OnDamage", 5.0f, 0);
    // Health was 80 after the first hit, and 5 - 0 brings it to 75.
    EXPECT_EQ(target.health, 75);
}

TEST(Messages, NeedNoReceiverAndReportBadArguments) {
    TestWorld world;
    GameObject& o = world.CreateObject("Rock");
    EXPECT_EQ(o.SendMessage("OnDamage", 1, 2).receivers, 0);
    // Having no receiver is not an error and leaves nothing in the log.
    EXPECT_TRUE(world.log().Lines().empty());
    o.AddComponent<TargetC>();
    // A component that declares the method but cannot take the arguments is not counted as a
    // receiver. The log gives the argument's position, counted from 1.
    EXPECT_EQ(o.SendMessage("OnDamage", std::string("x"), 2).receivers, 0);
    EXPECT_TRUE(world.log().Contains("argument 1 should be an integer, got a text"));
    EXPECT_EQ(o.SendMessage("OnDamage", 1).receivers, 0);
    EXPECT_TRUE(world.log().Contains("expects 2 argument(s), got 1"));
}

TEST(Messages, InactiveObjectsReceiveNothing) {
    TestWorld world;
    GameObject& o = world.CreateObject("Goblin");
    auto& target = o.AddComponent<TargetC>();
    o.SetActive(false);
    EXPECT_EQ(o.SendMessage("Ping").receivers, 0);
    EXPECT_EQ(target.pings, 0);
}

}  // namespace
