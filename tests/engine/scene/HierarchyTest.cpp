/*
 * Checks the arithmetic and the rules of the transform tree: how a world pose is composed from
 * local ones, what a change of parent preserves, and how it affects activity. The poses are small
 * enough to work out by hand and are read back straight after each edit, with no frame run in
 * between.
 */
#include <gtest/gtest.h>

#include "tests/support/SceneFixture.h"

namespace engine::testing {
namespace {

void ExpectNear(Vec3 a, Vec3 b) {
    EXPECT_NEAR(a.x, b.x, 1e-4f);
    EXPECT_NEAR(a.y, b.y, 1e-4f);
    EXPECT_NEAR(a.z, b.z, 1e-4f);
}

class HierarchyTest : public SceneFixture {};

TEST_F(HierarchyTest, WorldPoseFollowsTheParentChain) {
    auto& parent = GameObject::Create("parent");
    parent.transform().SetPosition({10, 0, 0});
    parent.transform().SetLocalScale({2, 2, 2});
    // The child's local (1, 0, 0) is scaled to (2, 0, 0), turned by 90 degrees about z to (0, 2,
    // 0) and moved by the parent's position to (10, 2, 0).
    parent.transform().SetEulerAngles({0, 0, 90});
    auto& child = GameObject::Create("child", &parent.transform());
    child.transform().SetLocalPosition({1, 0, 0});
    ExpectNear(child.transform().Position(), {10, 2, 0});
    ExpectNear(child.transform().LossyScale(), {2, 2, 2});

    child.transform().SetPosition({0, 0, 0});
    ExpectNear(child.transform().Position(), {0, 0, 0});
    ExpectNear(parent.transform().InverseTransformPoint({10, 2, 0}), {1, 0, 0});
}

TEST_F(HierarchyTest, ReparentingKeepsTheWorldPoseOrTheLocalOne) {
    auto& a = GameObject::Create("a");
    a.transform().SetPosition({5, 5, 0});
    auto& b = GameObject::Create("b");
    b.transform().SetPosition({1, 2, 0});

    // Keeping the world pose rewrites the local one: (1, 2, 0) minus (5, 5, 0) is (-4, -3, 0).
    // Detaching the same way restores local (1, 2, 0), which the next call keeps, so the world
    // position becomes (6, 7, 0).
    b.transform().SetParent(&a.transform(), true);
    ExpectNear(b.transform().Position(), {1, 2, 0});
    ExpectNear(b.transform().LocalPosition(), {-4, -3, 0});

    b.transform().SetParent(nullptr, true);
    b.transform().SetParent(&a.transform(), false);
    ExpectNear(b.transform().LocalPosition(), {1, 2, 0});
    ExpectNear(b.transform().Position(), {6, 7, 0});
    EXPECT_EQ(a.transform().ChildCount(), 1);
}

using HierarchyDeathTest = HierarchyTest;

TEST_F(HierarchyDeathTest, ParentingUnderItselfOrADescendantIsABrokenContract) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    auto& a = GameObject::Create("a");
    auto& b = GameObject::Create("b", &a.transform());
    auto& c = GameObject::Create("c", &b.transform());
    for (Transform* parent : {&c.transform(), &b.transform(), &a.transform()}) {
        SCOPED_TRACE(parent->gameObject().Name());
        // In a debug build the call dies in a child process; in a release build it runs right
        // here, so the checks after the loop see its effect.
        EXPECT_DEBUG_DEATH(a.transform().SetParent(parent),
                           "\"a\" cannot go under itself or one of its descendants");
    }
    // A release build refuses the cycle and changes nothing.
    EXPECT_EQ(a.transform().Parent(), nullptr);
    EXPECT_EQ(c.transform().Parent(), &b.transform());
}

TEST_F(HierarchyTest, EulerAnglesRoundTripInDegrees) {
    // The numbers themselves are compared, so 270 must come back as 270 and not as the equal turn
    // of -90.
    for (Vec3 deg : {Vec3{0, 0, 45}, Vec3{30, 0, 0}, Vec3{0, 270, 0}, Vec3{10, 20, 30}}) {
        ExpectNear(Quaternion::Euler(deg).EulerAngles(), deg);
    }
    ExpectNear(Quaternion::Euler(0, 0, 90) * Vec3{1, 0, 0}, {0, 1, 0});
}

TEST_F(HierarchyTest, ReparentingUnderAnInactiveParentDeactivates) {
    auto& inactive = GameObject::Create("inactive");
    inactive.SetActive(false);
    struct Counter : Component {
        int disables = 0;
        void OnDisable() override { ++disables; }
    };
    auto& go = GameObject::Create("go");
    auto& counter = go.AddComponent<Counter>();
    go.transform().SetParent(&inactive.transform());
    EXPECT_EQ(counter.disables, 1);
    EXPECT_FALSE(go.ActiveInHierarchy());
}

}  // namespace
}  // namespace engine::testing
