#pragma once
// Every scene change of the game, behind a fade: a full-screen cover fades in, the next
// scene loads in the background and is activated, the caller's delay passes and the
// cover fades out. One instance lives for the whole run, made from the "SceneChanger"
// template on first use and kept across scene loads.
//
// A change asked for while another runs is dropped (not queued): two taps on "next" in
// one frame load the scene once. Every wait of a change uses the instance's own destroy
// token, so a change survives the unloading of the scene that asked for it.
//
// Main thread only.

#include <string>
#include <vector>

#include "engine/core/Cancellation.h"
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "engine/tasks/Task.h"
#include "engine/ui/CanvasGroup.h"

namespace Main::Scripts::System {

class SceneChanger final : public engine::Component {
  public:
    static constexpr const char* kTemplateName = "SceneChanger";
    static constexpr float FadeSpeed = 0.5f;  // seconds of each fade

    // The kept instance, made from the template on first use. Nullptr (and an error in
    // the log) when the template is not among the resources: the game then stays on its
    // scene.
    static SceneChanger* Instance();

    // Callers start it without awaiting. Dropped at once while a change runs. A cover
    // number outside fadeCanvases is a programmer's error; it is logged and the change
    // goes on without a cover.
    engine::Task<> SceneChangeAsync(std::string sceneName, int useFadeObjectNumber,
                                    float nextSceneFadeInDelay);

    const std::string& PrevSceneName() const { return prevSceneName_; }
    const std::string& CurrentSceneName() const { return currentSceneName_; }
    bool IsChanging() const { return _isBeginLoading; }

    // Filled by the template before the instance wakes.
    std::vector<engine::Ref<engine::CanvasGroup>> fadeCanvases;

  protected:
    void Awake() override;

  private:
    engine::Task<> FadeAsync(engine::CanvasGroup* cover, float from, float to);
    engine::Task<> LoadAndActivateAsync(const std::string& sceneName);

    std::string prevSceneName_;
    std::string currentSceneName_;
    engine::CancellationToken _ct;
    bool _isBeginLoading = false;
};

}  // namespace Main::Scripts::System
