#pragma once
// The register of option pages that the debug options panel (DebugPanel.h) shows. A page
// is a named list of properties; the panel shows each as a control and writes through its
// setter:
//   - a float with its range: a slider, whose values stay within the range;
//   - an int: a field (committed with Enter, or by its step buttons), optionally with a
//     least value below which nothing is written;
//   - a bool: a checkbox.
// Every property sits under a category (empty: before every heading); the panel groups
// them by category, in the order the categories first appear, and shows each property
// under its own name.
//
// Game code registers its page and keeps the id (DebugOptions does, once per process);
// the register holds only the accessors it was given, so what they capture must outlive
// the registration. Getters run every frame the panel is shown; setters only when a
// control changes. Both run on the main thread in the engine's input phase (before the
// frame's updates), where a component's code may run: a setter may load a scene, start
// tasks or tweens. A setter may register or unregister pages: the panel works on a
// snapshot of the pages, taken before it calls any of them.
//
// One register is shared by the process (Shared()); tests make their own. Main thread only.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace engine {

struct FloatOption {
    float min = 0;
    float max = 1;
    std::function<float()> get;
    std::function<void(float)> set;
};

struct IntOption {
    std::optional<int> least;  // none: any int
    std::function<int()> get;
    std::function<void(int)> set;
};

struct BoolOption {
    std::function<bool()> get;
    std::function<void(bool)> set;
};

struct OptionProperty {
    std::string name;
    std::string category;
    std::variant<FloatOption, IntOption, BoolOption> value;
};

struct OptionPage {
    std::string title;
    std::vector<OptionProperty> properties;
};

enum class OptionPageId : std::uint64_t {};

class OptionRegistry {
  public:
    using PagePtr = std::shared_ptr<const OptionPage>;

    // The process's register.
    static OptionRegistry& Shared();

    // Adds a page after the others.
    OptionPageId Register(OptionPage page);
    // Does nothing for an id that was removed already or is not this register's.
    void Unregister(OptionPageId id);

    // The pages in the order they were registered (shared: a snapshot stays whole while
    // its pages are unregistered).
    std::vector<PagePtr> Pages() const;
    std::size_t Count() const { return pages_.size(); }
    // The first page of that title, or nullptr.
    PagePtr Find(const std::string& title) const;

  private:
    struct Entry {
        OptionPageId id;
        PagePtr page;
    };
    std::vector<Entry> pages_;
    std::uint64_t nextId_ = 1;
};

// The first property of that name on the page, or nullptr.
const OptionProperty* FindProperty(const OptionPage& page, const std::string& name);

}  // namespace engine
