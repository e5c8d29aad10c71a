// The remembered dynamic_cast of components. Pins the lookup of a scene with more classes
// than the first table holds: the table was fixed at 64 slots, so a game scene of more
// classes sent every further class through a full probe and dynamic_cast on each lookup.
// The answers must stay dynamic_cast's, offsets of a base that is not first included.

#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "engine/scene/ComponentCast.h"
#include "tests/support/SceneFixture.h"

namespace engine::testing {
namespace {

// A second base, placed before Component in half the classes so the cast must move
// the pointer.
struct Tagged {
    virtual ~Tagged() = default;
    int tag = 0;
};

template <int N>
struct Plain : Component {};
template <int N>
struct WithTag : Tagged, Component {};

class ComponentCastTest : public SceneFixture {};

template <int... N>
std::vector<Component*> AddMany(GameObject& object, std::integer_sequence<int, N...>) {
    std::vector<Component*> out;
    (out.push_back(&object.AddComponent<Plain<N>>()), ...);
    (out.push_back(&object.AddComponent<WithTag<N>>()), ...);
    return out;
}

TEST_F(ComponentCastTest, ManyClassesGetDynamicCastsAnswersEveryTimeTheyAreAsked) {
    GameObject& object = GameObject::Create("many");
    const std::vector<Component*> components =
        AddMany(object, std::make_integer_sequence<int, 150>{});
    for (int pass = 0; pass < 3; ++pass) {
        SCOPED_TRACE(pass);
        for (Component* c : components) {
            EXPECT_EQ(ComponentCast<Tagged>(c), dynamic_cast<Tagged*>(c));
            EXPECT_EQ(ComponentCast<Plain<7>>(c), dynamic_cast<Plain<7>*>(c));
            EXPECT_EQ(ComponentCast<WithTag<149>>(c), dynamic_cast<WithTag<149>*>(c));
            const Component* constant = c;
            EXPECT_EQ(ComponentCast<Tagged>(constant), dynamic_cast<const Tagged*>(constant));
        }
    }
    EXPECT_EQ(ComponentCast<Tagged>(static_cast<Component*>(nullptr)), nullptr);
}

}  // namespace
}  // namespace engine::testing
