#pragma once
// A wait that the scheduler checks once per Tick until it is due.

#include <cstdint>

#include "engine/tasks/HookList.h"
#include "engine/tasks/TaskScheduler.h"
#include "engine/tasks/Wait.h"

namespace engine::detail {

class PolledWait : public WaitBase, public ListHook {
  public:
    using WaitBase::WaitBase;
    ~PolledWait() override { StopListening(); }

    void await_resume() const { RethrowIfEnded(); }

    // Called by Tick; resumes the coroutine when due. A condition that throws resumes
    // it with that exception.
    void Poll();
    std::uint64_t sequence = 0;  // registration order, set by the scheduler

  protected:
    // Called when the coroutine starts waiting; true ends the wait at once.
    virtual bool Begin() = 0;
    virtual bool IsDue() = 0;

  private:
    void StartListening() final;
    void StopListening() final { CancelPoll(*this); }
};

}  // namespace engine::detail
