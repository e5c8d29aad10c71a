#pragma once
// Scene registry and loading. Scenes are built by code registered under a name; the
// first registered is the boot scene (build index 0). Loading is asynchronous: a load
// reaches 0.9 at the end of the frame it was asked for and holds there until its
// activation is allowed; activation (at a frame's end) destroys the old scene's objects
// except the survivors, builds the new scene and fires the active-scene-changed event.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {

struct SceneInfo {
    std::string name;
    int buildIndex = -1;
    bool operator==(const SceneInfo&) const = default;
};

class AsyncOperation {
  public:
    float Progress() const { return progress_; }
    bool IsDone() const { return done_; }
    bool AllowSceneActivation() const { return allowActivation_; }
    void SetAllowSceneActivation(bool allow) { allowActivation_ = allow; }
    const std::string& SceneName() const { return sceneName_; }

  private:
    friend class SceneManager;
    std::string sceneName_;
    float progress_ = 0.0f;
    bool done_ = false;
    bool allowActivation_ = true;
    bool reachedHold_ = false;
};

class SceneRegistry {
  public:
    using Builder = std::function<void()>;
    // Returns the build index. Registering a name again replaces its builder.
    static int Register(const std::string& name, Builder builder);
    static bool Has(const std::string& name);
    static int IndexOf(const std::string& name);  // -1 when unknown
    static int Count();
    static const std::string& NameAt(int buildIndex);
    static void Clear();

  private:
    friend class SceneManager;
    static const Builder& BuilderAt(int buildIndex);
};

class SceneManager {
  public:
    using ChangedCallback = std::function<void(const SceneInfo& previous, const SceneInfo& next)>;

    // Throws std::invalid_argument naming the scene when it is not registered.
    static std::shared_ptr<AsyncOperation> LoadSceneAsync(const std::string& name);
    static std::shared_ptr<AsyncOperation> LoadSceneAsync(int buildIndex);
    static SceneInfo GetActiveScene();
    static bool IsLoading();

    // Returns an id for RemoveActiveSceneChanged.
    static std::uint64_t AddActiveSceneChanged(ChangedCallback callback);
    static void RemoveActiveSceneChanged(std::uint64_t id);

    // Engine phase at the end of a frame.
    static void ProcessLoads();
    // Builds a scene at once, without a frame of loading (engine start and tests). May be
    // called outside a frame and outside hooks only (anywhere else a debug build stops,
    // a release one loads nothing). Throws std::invalid_argument, as LoadSceneAsync.
    static void LoadSceneImmediately(const std::string& name);
    static void Reset();

  private:
    static void Activate(AsyncOperation& operation);
};

}  // namespace engine
