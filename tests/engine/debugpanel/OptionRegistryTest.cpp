/*
 * Registers pages, takes a snapshot, then removes a page to show that the registry shrinks while
 * the snapshot keeps both. Pages() hands out shared pages, so a caller can walk them while others
 * unregister.
 */
#include <gmock/gmock.h>

#include "engine/debugpanel/OptionRegistry.h"

namespace engine::testing {
namespace {

// The options are default-built, without getters or setters, so these pages can be looked up but
// must not be read or written through.
OptionPage PageOf(std::string title, std::vector<std::string> names) {
    OptionPage page;
    page.title = std::move(title);
    for (auto& name : names)
        page.properties.push_back({std::move(name), "", BoolOption{}});
    return page;
}

TEST(OptionRegistryTest, PagesKeepTheirOrderAndASnapshotOutlivesUnregistering) {
    OptionRegistry registry;
    const OptionPageId a = registry.Register(PageOf("A", {"x"}));
    registry.Register(PageOf("B", {"y", "z"}));
    const auto snapshot = registry.Pages();
    ASSERT_EQ(snapshot.size(), 2u);
    EXPECT_EQ(snapshot[0]->title, "A");
    EXPECT_EQ(snapshot[1]->title, "B");

    registry.Unregister(a);
    registry.Unregister(a);  // a second time: nothing
    EXPECT_EQ(registry.Count(), 1u);
    EXPECT_EQ(registry.Find("A"), nullptr);
    // What a panel is walking stays whole.
    EXPECT_EQ(snapshot[0]->properties.at(0).name, "x");
    // Removing A must not disturb B, and an absent property is reported as null.
    ASSERT_NE(registry.Find("B"), nullptr);
    EXPECT_NE(FindProperty(*registry.Find("B"), "z"), nullptr);
    EXPECT_EQ(FindProperty(*registry.Find("B"), "w"), nullptr);
}

}  // namespace
}  // namespace engine::testing
