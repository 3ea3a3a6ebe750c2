#pragma once

#include "platform/Thread.h"

namespace pagora {

class TAnimateThread;

// The control a transition is paced for, called on the UI thread inside the
// thread's synchronous calls.
class AnimationTarget {
  public:
    struct Step {
        bool More = false;
        int Delay = 0;  // ms until the next step
    };
    virtual Step AnimateStep(TAnimateThread& thread) = 0;
    virtual void AnimationEnded(TAnimateThread& thread) = 0;

  protected:
    ~AnimationTarget() = default;
};

// Paces a transition: it only measures time, sleeps, and asks the UI thread
// (synchronously) to advance the progress; every frame is composed there. Its
// last synchronous call is the control's end handler. The control owns it and
// joins it; once the control lets go (Detach) its calls do nothing.
class TAnimateThread final : public Thread {
  public:
    // Starts at once.
    explicit TAnimateThread(AnimationTarget* owner);
    ~TAnimateThread() override { Stop(); }

    // UI thread only.
    void Detach() { owner_ = nullptr; }
    bool InCall() const { return inCall_; }

  protected:
    void Execute() override;

  private:
    // Read and written on the UI thread only, inside the synchronous calls.
    AnimationTarget* owner_;
    bool inCall_ = false;
};

}  // namespace pagora
