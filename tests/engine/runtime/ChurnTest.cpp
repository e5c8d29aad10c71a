// Churn: 300 frames that each make and destroy 20 objects carrying bound tasks, tweens
// and subscriptions; dying objects spawn more from OnDestroy, tween OnKill, token
// callbacks, dispose actions and task catch blocks, and coroutines reload the scene now
// and then. Under the sanitizers nothing may touch freed memory, no coroutine may
// resume into a dead object, and nothing may be left running at the end.

#include <gtest/gtest.h>

#include "engine/rx/Disposable.h"
#include "engine/rx/Subject.h"
#include "engine/tasks/Coroutines.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/TweenFactory.h"
#include "tests/support/SceneFixture.h"

namespace engine::testing {
namespace {

enum SpawnSource { kOnDestroy, kOnKill, kTokenCallback, kDisposeAction, kCatchBlock, kSources };

struct ChurnTally {
    int motes = 0;
    int tasksStarted = 0;
    int tasksCancelled = 0;
    int resumedAfterDeath = 0;
    int spawns[kSources] = {};
    int pulsesHeard = 0;
    int reloads = 0;
};

// A short-lived effect: it destroys itself a few frames later, unless it was made in a
// dying tree, where it is never awoken and goes with the tree.
class Spark : public Component {
  protected:
    void Awake() override { Fade().Forget(); }

  private:
    Task<> Fade() {
        co_await Delay(0.05);
        World::Destroy(&gameObject());
    }
};

class Mote : public Component {
  public:
    Mote(ChurnTally& tally, Subject<int>& pulse, int id) : tally_(tally), pulse_(pulse), id_(id) {}

  protected:
    void Awake() override {
        ++tally_.motes;
        pulse_.Subscribe([this](const int&) { ++tally_.pulsesHeard; }).AddTo(*this);
        Disposable([this] { MaybeSpawn(kDisposeAction); }).AddTo(*this);
        registration_ =
            GetCancellationTokenOnDestroy().Register([this] { MaybeSpawn(kTokenCallback); });
        Hover().Forget();
        Watch(tally_, GetCancellationTokenOnDestroy(), &gameObject()).Forget();
        DoMove(transform(), {1, 1, 0}, 0.2f).SetLoops(-1, LoopType::Yoyo);
        To<float>(
            *this, [this] { return glow_; }, [this](float v) { glow_ = v; }, 1.0f,
            0.1f + 0.01f * id_)
            .OnKill([this] { MaybeSpawn(kOnKill); });
    }
    void OnDestroy() override { MaybeSpawn(kOnDestroy); }

  private:
    Task<> Hover() {
        ++tally_.tasksStarted;
        Ref<Mote> self = this;
        try {
            for (;;) {
                co_await NextFrame();
                if (!self)
                    ++tally_.resumedAfterDeath;
            }
        } catch (const OperationCanceledException&) {
            ++tally_.tasksCancelled;
            MaybeSpawn(kCatchBlock);
            throw;
        }
    }
    // The token parameter is adopted as the task's lifetime; the wait itself gets none.
    static Task<> Watch(ChurnTally& tally, CancellationToken /*lifetime*/, GameObject* owner) {
        ++tally.tasksStarted;
        Ref<GameObject> alive = owner;
        try {
            co_await Delay(1000.0);
        } catch (const OperationCanceledException&) {
            ++tally.tasksCancelled;
            throw;
        }
        if (!alive)
            ++tally.resumedAfterDeath;
    }
    // Every source spawns for some motes, at the root, as a child or on the mote itself.
    void MaybeSpawn(SpawnSource source) {
        if (id_ % kSources != source)
            return;
        ++tally_.spawns[source];
        switch (id_ % 3) {
            case 0:
                GameObject::Create("spark").AddComponent<Spark>();
                break;
            case 1:
                GameObject::Create("spark", &transform()).AddComponent<Spark>();
                break;
            default:
                gameObject().AddComponent<Spark>();
        }
    }

    ChurnTally& tally_;
    Subject<int>& pulse_;
    int id_;
    float glow_ = 0;
    CancellationRegistration registration_;
};

// Each frame destroys the motes of the last frame and makes 20 new ones, some under a
// parent and some inactive; it also reloads the scene once from a coroutine of its own.
class Field : public Component {
  public:
    explicit Field(ChurnTally& tally) : tally_(tally) {}

  protected:
    void Start() override {
        rows_[0] = &GameObject::Create("row0");
        rows_[1] = &GameObject::Create("row1", &rows_[0]->transform());
        ReloadOnce().Forget();
    }
    void Update() override {
        for (GameObject* mote : last_)
            World::Destroy(mote);
        last_.clear();
        for (int i = 0; i < 20; ++i) {
            GameObject& mote = i % 4 == 0
                                   ? GameObject::Create("mote", &rows_[i % 8 == 0]->transform())
                                   : GameObject::Create("mote");
            if (i % 7 == 0)
                mote.SetActive(false);
            mote.AddComponent<Mote>(tally_, pulse_, nextId_++);
            if (i % 7 == 0)
                mote.SetActive(true);
            last_.push_back(&mote);
        }
        pulse_.OnNext(nextId_);
    }

  private:
    Task<> ReloadOnce() {
        for (int i = 0; i < 37; ++i)
            co_await NextFrame();
        SceneManager::LoadSceneAsync("Churn");
        ++tally_.reloads;
    }

    ChurnTally& tally_;
    Subject<int> pulse_;
    std::vector<GameObject*> last_;
    GameObject* rows_[2] = {};
    int nextId_ = 0;
};

// Survives loads and reloads the scene every 50 frames from a coroutine.
class Director : public Component {
  public:
    explicit Director(ChurnTally& tally) : tally_(tally) {}

  protected:
    void Awake() override {
        gameObject().SurviveSceneLoad();
        ReloadEvery(50).Forget();
    }

  private:
    Task<> ReloadEvery(int frames) {
        for (;;) {
            for (int i = 0; i < frames; ++i)
                co_await NextFrame();
            SceneManager::LoadSceneAsync("Churn");
            ++tally_.reloads;
        }
    }
    ChurnTally& tally_;
};

class ChurnTest : public SceneFixture {
  protected:
    ChurnTally tally;  // outlives the engine, whose teardown still counts
};

TEST_F(ChurnTest, ThreeHundredFramesOfChurnLeaveNothingDanglingOrRunning) {
    SceneRegistry::Register("Churn",
                            [this] { GameObject::Create("field").AddComponent<Field>(tally); });
    engine().Boot("Churn");
    GameObject::Create("director").AddComponent<Director>(tally);

    std::size_t mostObjects = 0;
    for (int frame = 0; frame < 300; ++frame) {
        Step();
        mostObjects = std::max(mostObjects, World::ObjectCount());
        ASSERT_EQ(tally.resumedAfterDeath, 0) << "frame " << frame;
    }
    EXPECT_GE(tally.motes, 300 * 20 - 20 * 8) << "reload frames make none";
    EXPECT_GE(tally.reloads, 6);
    EXPECT_GT(tally.pulsesHeard, 0);
    for (int source = 0; source < kSources; ++source)
        EXPECT_GT(tally.spawns[source], 0) << "source " << source;
    EXPECT_LT(mostObjects, 200u) << "sparks and motes do not pile up";

    engine().Quit();
    EXPECT_EQ(tally.resumedAfterDeath, 0);
    EXPECT_EQ(tally.tasksCancelled, tally.tasksStarted) << "every bound task ended";
    EXPECT_EQ(TaskScheduler::PendingCount(), 0u);
    EXPECT_EQ(TweenRunner::ActiveCount(), 0);
    EXPECT_EQ(World::ObjectCount(), 0u);
}

}  // namespace
}  // namespace engine::testing
