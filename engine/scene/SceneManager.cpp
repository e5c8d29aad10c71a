/*
 * Keeps two process-wide states: the registered scenes, whose positions in the list are their
 * build indices, and the queue of pending loads with the scene-change listeners. A requested load
 * waits in the queue until ProcessLoads marks it as held and, on a later call, passes it to
 * Activate, which replaces the World's active scene, runs the builder and then tells the
 * listeners. LoadSceneImmediately goes straight to Activate, past the queue.
 */
#include "engine/scene/SceneManager.h"

#include <deque>
#include <stdexcept>

#include "engine/core/Assert.h"
#include "engine/scene/World.h"

namespace engine {

namespace {

struct RegisteredScene {
    std::string name;
    SceneRegistry::Builder builder;
};

std::vector<RegisteredScene>& Scenes() {
    static std::vector<RegisteredScene> scenes;
    return scenes;
}

struct LoadState {
    std::deque<std::shared_ptr<AsyncOperation>> queue;
    std::vector<std::pair<std::uint64_t, SceneManager::ChangedCallback>> listeners;
    std::uint64_t nextListenerId = 1;
};

LoadState& Loads() {
    static LoadState state;
    return state;
}

}  // namespace

// --- registry ---

int SceneRegistry::Register(const std::string& name, Builder builder) {
    auto& scenes = Scenes();
    for (std::size_t i = 0; i < scenes.size(); ++i) {
        if (scenes[i].name == name) {
            // Replacing in place keeps the scene's position, so a build index handed out earlier
            // still names the same scene.
            scenes[i].builder = std::move(builder);
            return static_cast<int>(i);
        }
    }
    scenes.push_back({name, std::move(builder)});
    return static_cast<int>(scenes.size() - 1);
}

bool SceneRegistry::Has(const std::string& name) {
    return IndexOf(name) >= 0;
}

int SceneRegistry::IndexOf(const std::string& name) {
    auto& scenes = Scenes();
    for (std::size_t i = 0; i < scenes.size(); ++i)
        if (scenes[i].name == name)
            return static_cast<int>(i);
    return -1;
}

int SceneRegistry::Count() {
    return static_cast<int>(Scenes().size());
}

const std::string& SceneRegistry::NameAt(int buildIndex) {
    if (buildIndex < 0 || buildIndex >= Count())
        throw std::out_of_range("No scene with build index " + std::to_string(buildIndex));
    return Scenes()[static_cast<std::size_t>(buildIndex)].name;
}

const SceneRegistry::Builder& SceneRegistry::BuilderAt(int buildIndex) {
    // An index of -1 turns into the largest std::size_t, so at() throws std::out_of_range for a
    // scene that Clear removed after its load was queued.
    return Scenes().at(static_cast<std::size_t>(buildIndex)).builder;
}

void SceneRegistry::Clear() {
    Scenes().clear();
}

// --- loading ---

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(const std::string& name) {
    if (!SceneRegistry::Has(name))
        throw std::invalid_argument("Scene \"" + name + "\" is not registered");
    auto operation = std::make_shared<AsyncOperation>();
    operation->sceneName_ = name;
    Loads().queue.push_back(operation);
    return operation;
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(int buildIndex) {
    return LoadSceneAsync(SceneRegistry::NameAt(buildIndex));
}

SceneInfo SceneManager::GetActiveScene() {
    Scene& scene = World::ActiveScene();
    return {scene.Name(), scene.BuildIndex()};
}

bool SceneManager::IsLoading() {
    return !Loads().queue.empty();
}

std::uint64_t SceneManager::AddActiveSceneChanged(ChangedCallback callback) {
    auto& loads = Loads();
    std::uint64_t id = loads.nextListenerId++;
    loads.listeners.emplace_back(id, std::move(callback));
    return id;
}

void SceneManager::RemoveActiveSceneChanged(std::uint64_t id) {
    std::erase_if(Loads().listeners, [id](const auto& entry) { return entry.first == id; });
}

void SceneManager::ProcessLoads() {
    auto& queue = Loads().queue;
    // Only the oldest load advances; the others wait their turn, as on a device.
    while (!queue.empty()) {
        // A copy of the pointer keeps the operation alive through Activate, even when the queue
        // held the last other reference.
        auto operation = queue.front();
        // Each call takes at most one step. With activation allowed, a load queued in frame 1 is
        // held at 0.9 at the end of frame 1 and activated at the end of frame 2; a second one
        // queued with it is held in frame 3 and activated in frame 4.
        if (!operation->reachedHold_) {
            operation->reachedHold_ = true;
            operation->progress_ = 0.9f;
            return;
        }
        if (!operation->allowActivation_)
            return;
        // Removed before activation, so a builder that throws is not run again on the next call,
        // and a load queued by the builder or a listener simply joins the end.
        queue.pop_front();
        Activate(*operation);
        return;
    }
}

void SceneManager::Activate(AsyncOperation& operation) {
    // Copied by value now, because the next steps replace the scene it describes.
    SceneInfo previous = GetActiveScene();
    int index = SceneRegistry::IndexOf(operation.sceneName_);
    World::ReplaceActiveScene(operation.sceneName_, index);
    World::SuspendAwakening();
    try {
        if (const auto& builder = SceneRegistry::BuilderAt(index))
            builder();
    } catch (...) {
        // Every SuspendAwakening needs its ResumeAwakening, on the failing path too. The operation
        // then stays not done and the listeners are not told.
        World::ResumeAwakening();
        throw;
    }
    World::ResumeAwakening();
    operation.progress_ = 1.0f;
    operation.done_ = true;
    SceneInfo next = GetActiveScene();
    // Iterating over a copy lets a callback add or remove listeners. One removed during this round
    // is still called in it; one added waits for the next change.
    auto listeners = Loads().listeners;
    for (auto& entry : listeners)
        entry.second(previous, next);
}

void SceneManager::LoadSceneImmediately(const std::string& name) {
    // Inside a frame the phases, the scheduler and the tween runner are walking what a
    // replacement would tear down under them.
    if (!DEEPDROP_ASSERT(!World::InFrame() && !World::InHookOrBuild(),
                         "LoadSceneImmediately(\"" + name +
                             "\") was called inside a frame or a hook; use LoadSceneAsync, "
                             "which activates the scene at the end of the frame"))
        return;
    if (!SceneRegistry::Has(name))
        throw std::invalid_argument("Scene \"" + name + "\" is not registered");
    AsyncOperation operation;
    operation.sceneName_ = name;
    Activate(operation);
}

// Dropped operations never become done. The listener id counter keeps running, so an id from
// before the reset cannot remove a listener added after it. Registered scenes stay.
void SceneManager::Reset() {
    Loads().queue.clear();
    Loads().listeners.clear();
}

}  // namespace engine
