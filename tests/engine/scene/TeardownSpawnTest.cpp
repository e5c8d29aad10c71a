// What teardowns make. Pins the faults of objects made while something is torn down:
// an object made during a scene load was freed behind the World's back (use-after-free
// in RunPhase, the next Engine crashing in World::Compact, a bound task unwinding
// inside ~Object after the derived part was gone), and a child or component made from
// a destroy-token callback outlived its freed parent. What a teardown makes inside the
// dying tree or scene now dies with it, its task unwinding while it is whole.

#include <gtest/gtest.h>

#include <memory>

#include "engine/core/Log.h"
#include "engine/rx/Disposable.h"
#include "engine/tasks/Coroutines.h"
#include "engine/tween/TweenFactory.h"
#include "tests/engine/scene/Hooked.h"
#include "tests/support/SceneFixture.h"

namespace engine::testing {
namespace {

enum class Source { OnDestroy, TweenOnKill, TokenCallback, DisposeAction, TaskCatchBlock };
enum class Place { Root, ChildOfTheDying, ComponentOnTheDying };
enum class Teardown { SceneLoad, EngineQuit, DestroyTheObject };

const char* Name(Source s) {
    const char* names[] = {"OnDestroy", "tween OnKill", "token callback", "AddTo dispose action",
                           "task catch block"};
    return names[static_cast<int>(s)];
}
const char* Name(Place p) {
    const char* names[] = {"at the root", "as a child of the dying object",
                           "as a component of the dying object"};
    return names[static_cast<int>(p)];
}
const char* Name(Teardown t) {
    const char* names[] = {"scene load", "engine quit", "destroying the object"};
    return names[static_cast<int>(t)];
}

struct Tally {
    int spawned = 0;
    int awoken = 0;
    int cancelled = 0;
    int unwoundWhole = 0;
};

// Made during a teardown. Its task is bound to its own lifetime and, as it unwinds,
// reads a member of the derived part through a virtual call: freed or half-destroyed,
// the sanitizers would stop there.
class Spawned : public Component {
  public:
    explicit Spawned(Tally& tally) : tally_(tally) { ++tally_.spawned; }
    void Begin() { Wait().Forget(); }

  protected:
    void Awake() override { ++tally_.awoken; }

  private:
    virtual bool Whole() const { return label_ == "spawned"; }
    Task<> Wait() {
        Ref<Spawned> self = this;
        try {
            for (;;)
                co_await NextFrame();
        } catch (const OperationCanceledException&) {
            ++tally_.cancelled;
            if (self && Whole())
                ++tally_.unwoundWhole;
            throw;
        }
    }

    Tally& tally_;
    std::string label_ = "spawned";
};

// Spawns once, from the source it is given, at the place it is given.
class Spawner : public Component {
  public:
    Spawner(Tally& tally, Source source, Place place)
        : tally_(tally), source_(source), place_(place) {}

  protected:
    void Start() override {
        switch (source_) {
            case Source::TweenOnKill:
                To<float>(
                    *this, [this] { return value_; }, [this](float v) { value_ = v; }, 1.0f, 100.0f)
                    .OnKill([this] { Spawn(); });
                break;
            case Source::TokenCallback:
                registration_ = GetCancellationTokenOnDestroy().Register([this] { Spawn(); });
                break;
            case Source::DisposeAction:
                Disposable([this] { Spawn(); }).AddTo(*this);
                break;
            case Source::TaskCatchBlock:
                WaitThenSpawn().Forget();
                break;
            case Source::OnDestroy:
                break;
        }
    }
    void OnDestroy() override {
        if (source_ == Source::OnDestroy)
            Spawn();
    }

  private:
    Task<> WaitThenSpawn() {
        try {
            for (;;)
                co_await NextFrame();
        } catch (const OperationCanceledException&) {
            Spawn();
            throw;
        }
    }
    void Spawn() {
        GameObject& host = place_ == Place::Root ? GameObject::Create("fx")
                           : place_ == Place::ChildOfTheDying
                               ? GameObject::Create("fx", &transform())
                               : gameObject();
        host.AddComponent<Spawned>(tally_).Begin();
    }

    Tally& tally_;
    Source source_;
    Place place_;
    float value_ = 0;
    CancellationRegistration registration_;
};

class TeardownSpawnTest : public ::testing::Test {
  protected:
    void SetUp() override { StartEngine(); }
    void TearDown() override {
        engine_.reset();
        SceneRegistry::Clear();
    }
    void StartEngine() {
        engine_.reset();
        SceneRegistry::Clear();
        engine_ = std::make_unique<Engine>(std::make_unique<ManualClock>());
    }
    void Step(int frames = 1) { engine_->RunFrames(frames, 1.0 / 60.0); }

    std::unique_ptr<Engine> engine_;
};

TEST_F(TeardownSpawnTest, WhatATeardownMakesInsideTheDyingTreeDiesWithItWhole) {
    const Source sources[] = {Source::OnDestroy, Source::TweenOnKill, Source::TokenCallback,
                              Source::DisposeAction, Source::TaskCatchBlock};
    const Place places[] = {Place::Root, Place::ChildOfTheDying, Place::ComponentOnTheDying};
    const Teardown teardowns[] = {Teardown::SceneLoad, Teardown::EngineQuit,
                                  Teardown::DestroyTheObject};
    for (Source source : sources) {
        for (Place place : places) {
            for (Teardown teardown : teardowns) {
                SCOPED_TRACE(std::string("spawned from ") + Name(source) + " " + Name(place) +
                             " during " + Name(teardown));
                Tally tally;
                GameObject* spawner = nullptr;
                SceneRegistry::Register("A", [&] {
                    spawner = &GameObject::Create("spawner");
                    spawner->AddComponent<Spawner>(tally, source, place);
                });
                SceneRegistry::Register("B", [] { GameObject::Create("b"); });
                engine_->Boot("A");
                Step(2);

                if (teardown == Teardown::SceneLoad) {
                    SceneManager::LoadSceneAsync("B");
                    Step(2);
                    ASSERT_EQ(SceneManager::GetActiveScene().name, "B");
                } else if (teardown == Teardown::EngineQuit) {
                    engine_->Quit();
                    EXPECT_EQ(TaskScheduler::PendingCount(), 0u);
                    StartEngine();  // used to crash compacting what the last one left
                    SceneRegistry::Register("B", [] { GameObject::Create("b"); });
                    engine_->Boot("B");
                    Step(3);
                } else {
                    World::Destroy(spawner);
                    Step(2);
                }

                EXPECT_EQ(tally.spawned, 1);
                const bool survives =
                    place == Place::Root && teardown == Teardown::DestroyTheObject;
                if (survives) {
                    // Made at the root of a live scene: an ordinary new object.
                    EXPECT_NE(World::Find("fx"), nullptr);
                    EXPECT_EQ(tally.awoken, 1);
                    EXPECT_EQ(tally.cancelled, 0);
                } else {
                    EXPECT_EQ(World::Find("fx"), nullptr);
                    EXPECT_TRUE(World::FindObjectsOfType<Spawned>(true).empty());
                    EXPECT_EQ(tally.awoken, 0) << "never awoken inside a dying tree";
                    EXPECT_EQ(tally.cancelled, 1) << "its task ended with it";
                    EXPECT_EQ(tally.unwoundWhole, 1) << "and unwound while it was whole";
                }
                EXPECT_EQ(World::ObjectsAwaitingFree(), 0u);
                StartEngine();  // the tally must outlive whatever still refers to it
                EXPECT_EQ(tally.cancelled, tally.spawned);
                EXPECT_EQ(TaskScheduler::PendingCount(), 0u);
            }
        }
    }
}

TEST_F(TeardownSpawnTest, AComponentAddedToADyingObjectLeavesNoRegistryEntryBehind) {
    // AddComponent from a destroy callback used to leave a dangling registry entry that
    // the next phase walked.
    Journal journal;
    auto& dying = GameObject::Create("dying");
    Hooked* late = nullptr;
    auto registration = dying.GetCancellationTokenOnDestroy().Register(
        [&] { late = &dying.AddComponent<Hooked>(journal, "late"); });
    Ref<GameObject> dyingRef = &dying;
    World::Destroy(&dying);
    Step();
    ASSERT_NE(late, nullptr);
    EXPECT_FALSE(dyingRef);
    EXPECT_TRUE(journal.empty()) << "never awoken, so no hooks";
    Step(3);  // every phase walks the registry
    EXPECT_TRUE(World::FindObjectsOfType<Hooked>(true).empty());
    engine_.reset();
}

using TeardownSpawnDeathTest = TeardownSpawnTest;

// A release build still refuses such an object, by throwing: a constructor has no other
// way to step aside.
constexpr const char* kMadeOutsideTheWorld =
    "Scene objects are made only with GameObject::Create and AddComponent<T>\\(\\)";

TEST_F(TeardownSpawnDeathTest, ObjectsAndComponentsAreMadeOnlyByTheWorld) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // A component freed outside the World cancelled its token in the base destructor,
    // resuming its tasks into an object whose derived part was gone.
    Journal journal;
    EXPECT_DEBUG_DEATH(EXPECT_THROW(std::make_unique<Hooked>(journal, "stray"), std::logic_error),
                       kMadeOutsideTheWorld);
    Tally tally;
    EXPECT_DEBUG_DEATH(EXPECT_THROW({ Spawned onTheStack(tally); }, std::logic_error),
                       kMadeOutsideTheWorld);
    EXPECT_EQ(tally.spawned, 0) << "refused before the constructor body ran";

    // A constructor that throws inside AddComponent leaves nothing behind.
    struct Refusing : Component {
        Refusing() { throw std::runtime_error("no"); }
    };
    LogCapture capture;
    auto& go = GameObject::Create("host");
    EXPECT_THROW(go.AddComponent<Refusing>(), std::runtime_error);
    EXPECT_TRUE(go.Components().empty());
    EXPECT_EQ(capture.Count(LogType::Error), 0u);
    go.AddComponent<Hooked>(journal, "fine");  // the permit did not leak
    EXPECT_DEBUG_DEATH(EXPECT_THROW(std::make_unique<Hooked>(journal, "stray"), std::logic_error),
                       kMadeOutsideTheWorld);
    engine_.reset();
}

}  // namespace
}  // namespace engine::testing
