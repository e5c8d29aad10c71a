// Tearing a scene down while every kind of wait and tween is pending: nothing may
// resume into a destroyed object, nothing may leak, nothing may be left running.

#include <gtest/gtest.h>

#include "engine/rx/Subject.h"
#include "engine/tasks/Coroutines.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/TweenFactory.h"
#include "tests/support/SceneFixture.h"

namespace engine::testing {
namespace {

// Written to by every Busy object and its tasks. It lives in the fixture because the tasks still
// count their cancellation while the components are being destroyed.
struct Tally {
    int started = 0;
    int cancelled = 0;
    int resumedAfterDeath = 0;
};

// Starts one task of each wait kind from its own members (adopting its lifetime) and
// one from a free function given its destroy token, plus one tween of each kind.
class Busy : public Component {
  public:
    explicit Busy(Tally& tally) : tally_(tally) {}

    void Start() override {
        // Eight kinds, once as a member and once as a free task, give 16 started waits per object.
        // Forget lets the tasks run with no one awaiting them, so only their lifetime can end
        // them.
        for (int kind = 0; kind < kKinds; ++kind)
            Wait(kind).Forget();
        for (int kind = 0; kind < kKinds; ++kind)
            WaitFree(kind, tally_, GetCancellationTokenOnDestroy(), &gameObject()).Forget();
        StartTweens();
    }

    static constexpr int kKinds = 8;
    // Nothing sends on this subject, so a wait for its first value stays pending until it is
    // cancelled.
    Subject<int> silence;
    float value = 0;

  private:
    static Task<> Never(CancellationToken /*lifetime*/) {
        co_await WaitUntil([] { return false; });
    }

    // The waits themselves are given no token: each task adopts the lifetime it is
    // handed as a parameter.
    static Task<> WaitOnce(int kind, Subject<int>& silence, CancellationToken lifetime) {
        // Kinds 0 to 6 have their own case and 7 falls to the default. The two endless loops need
        // no break: only an exception thrown out of the co_await leaves them.
        switch (kind) {
            case 0:
                for (;;)
                    co_await NextFrame();
            case 1:
                co_await Delay(1000.0, DelayType::Scaled);
                break;
            case 2:
                co_await Delay(1000.0, DelayType::Realtime);
                break;
            case 3:
                co_await WaitUntil([] { return false; });
                break;
            case 4:
                co_await FirstValue(silence.AsObservable());
                break;
            case 5:
                co_await Never(lifetime);
                break;
            case 6:
                for (;;)
                    co_await Yield();
            default:
                // Two children wait under one parent, so cancellation has to end both as well as
                // the combined wait.
                co_await WhenAll(Never(lifetime), Never(lifetime));
        }
    }

    Task<> Wait(int kind) {
        tally_.started++;
        // Taken before the wait so that the check afterwards does not rely on `this`, which would
        // dangle if the task resumed after the component was destroyed.
        Ref<Busy> self = this;
        try {
            co_await WaitOnce(kind, silence, GetCancellationTokenOnDestroy());
        } catch (const OperationCanceledException&) {
            // Only a cancelled wait is counted here. One that ended normally would leave cancelled
            // below started and fail ExpectAllEnded. The rethrow lets the task itself end as
            // cancelled too.
            tally_.cancelled++;
            throw;
        }
        if (!self)
            tally_.resumedAfterDeath++;
    }

    // Static, so the task has no component to lean on: its lifetime comes from the token parameter
    // alone, and the subject it waits on lives in its own coroutine frame.
    static Task<> WaitFree(int kind, Tally& tally, CancellationToken token, GameObject* owner) {
        tally.started++;
        Ref<GameObject> alive = owner;
        Subject<int> local;
        try {
            co_await WaitOnce(kind, local, token);
        } catch (const OperationCanceledException&) {
            tally.cancelled++;
            throw;
        }
        if (!alive)
            tally.resumedAfterDeath++;
    }

    void StartTweens() {
        // Both closures capture `this`. A tween that stepped after the component's death would
        // read and write freed memory, which is why each one is bound to the component or its
        // transform.
        auto get = [this] { return value; };
        auto set = [this](float v) { value = v; };
        To<float>(*this, get, set, 10.0f, 100.0f);
        To<float>(*this, get, set, 10.0f, 1.0f).SetLoops(-1, LoopType::Yoyo);
        DoPunch<float>(*this, get, set, 2.0f, 100.0f);
        DoShakePosition(transform(), {1, 1, 0}, 100.0f);
        DoMove(transform(), {5, 5, 0}, 100.0f).SetUnscaled(true);
        DelayedCall(*this, 100.0f, [this] { value = -1; });
        // The inner tween is created without an owner, so the link set on the whole sequence is
        // what ends it, and the callback that captures `this`, along with the component.
        Sequence sequence = Sequence::Create();
        sequence.Append(To<float>(get, set, 3.0f, 50.0f)).AppendInterval(10).AppendCallback([this] {
            value = -2;
        });
        sequence.SetLink(*this);
    }

    Tally& tally_;
};

class TeardownTest : public SceneFixture {
  protected:
    // The base SetUp comes first, since the engine is used below, and both scenes are registered
    // before Boot asks for one by name. The "Busy" factory can run again, adding to the same
    // tally.
    void SetUp() override {
        SceneFixture::SetUp();
        SceneRegistry::Register("Busy", [this] {
            for (int i = 0; i < 3; ++i)
                GameObject::Create("busy").AddComponent<Busy>(tally);
        });
        SceneRegistry::Register("Empty", [] {});
        engine().Boot("Busy");
        Step(3);
        // Three objects with 16 waits each make 48. These are assertions because a teardown with
        // nothing pending would pass without proving anything.
        ASSERT_EQ(tally.started, 3 * 2 * Busy::kKinds);
        ASSERT_GT(TaskScheduler::PendingCount(), 0u);
        ASSERT_GT(TweenRunner::ActiveCount(), 0);
    }

    // Comparing with started, not with a fixed number, keeps the check right for however many
    // waits a test began. The scheduler and the runner must also be empty, so a task that was
    // counted but not removed still fails.
    void ExpectAllEnded() {
        EXPECT_EQ(tally.cancelled, tally.started) << "every wait ended by cancellation";
        EXPECT_EQ(tally.resumedAfterDeath, 0);
        EXPECT_EQ(TweenRunner::ActiveCount(), 0) << "bound tweens died with their objects";
        EXPECT_EQ(TaskScheduler::PendingCount(), 0u);
    }

    Tally tally;
};

TEST_F(TeardownTest, LoadingAnotherSceneEndsEveryWaitAndTween) {
    // The load takes effect during the following steps, so the active scene's name is checked
    // before the counts are.
    SceneManager::LoadSceneAsync("Empty");
    Step(2);
    ASSERT_EQ(SceneManager::GetActiveScene().name, "Empty");
    ExpectAllEnded();
    Step(10);  // nothing left to wake
}

TEST_F(TeardownTest, TimeScaleZeroDoesNotKeepRealTimeWaitsAlive) {
    // Scaled time stands still while five steps of 1.0 pass, far short of the 1000.0 that the
    // real-time delay waits for. Both kinds of delay are therefore still pending when the scene is
    // replaced.
    Time::SetTimeScale(0.0f);
    Step(5, 1.0);
    SceneManager::LoadSceneAsync("Empty");
    Step(2);
    ExpectAllEnded();
}

TEST_F(TeardownTest, ReloadFromInsideAnUpdateAndQuitMidFrame) {
    // The reloader belongs to the scene it replaces and goes away with it, so the reloaded scene
    // has none of its own.
    struct Reloader : Component {
        void Update() override { SceneManager::LoadSceneAsync("Busy"); }
    };
    GameObject::Create("reloader").AddComponent<Reloader>();
    Step(3);
    // Exactly 48: the first scene's waits have ended, while those of the reloaded scene are still
    // pending and not yet counted.
    EXPECT_EQ(tally.cancelled, 3 * 2 * Busy::kKinds) << "the first scene's waits ended";
    EXPECT_EQ(tally.resumedAfterDeath, 0);
    // Called between steps, since Quit may not be called inside a frame.
    engine().Quit();  // the reloaded scene's waits end at shutdown
    EXPECT_EQ(TaskScheduler::PendingCount(), 0u);
    EXPECT_EQ(TweenRunner::ActiveCount(), 0);
}

}  // namespace
}  // namespace engine::testing
