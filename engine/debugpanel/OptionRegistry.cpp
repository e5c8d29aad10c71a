/*
 * Keeps pages in a vector in registration order, each behind a shared pointer to const. Pages
 * copies those pointers, so a caller's snapshot is unaffected by later changes to the vector.
 * Lookups by title or name are linear scans.
 */
#include "engine/debugpanel/OptionRegistry.h"

#include <algorithm>

namespace engine {

OptionRegistry& OptionRegistry::Shared() {
    static OptionRegistry shared;
    return shared;
}

OptionPageId OptionRegistry::Register(OptionPage page) {
    // Ids count up and are not reused, so a stale id cannot remove a page registered later.
    const OptionPageId id{nextId_++};
    pages_.push_back({id, std::make_shared<const OptionPage>(std::move(page))});
    return id;
}

void OptionRegistry::Unregister(OptionPageId id) {
    std::erase_if(pages_, [id](const Entry& entry) { return entry.id == id; });
}

std::vector<OptionRegistry::PagePtr> OptionRegistry::Pages() const {
    std::vector<PagePtr> pages;
    pages.reserve(pages_.size());
    for (const Entry& entry : pages_)
        pages.push_back(entry.page);
    return pages;
}

OptionRegistry::PagePtr OptionRegistry::Find(const std::string& title) const {
    const auto found = std::find_if(pages_.begin(), pages_.end(), [&title](const Entry& entry) {
        return entry.page->title == title;
    });
    return found == pages_.end() ? nullptr : found->page;
}

const OptionProperty* FindProperty(const OptionPage& page, const std::string& name) {
    for (const OptionProperty& property : page.properties)
        if (property.name == name)
            return &property;
    return nullptr;
}

}  // namespace engine
