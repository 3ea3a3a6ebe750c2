/*
 * Paces a transition from a worker thread: each step runs on the UI thread through Synchronize,
 * the thread then sleeps what is left of the step's Delay in short slices, and once the loop ends
 * a last synchronous call runs the owner's end handler.
 */
#include "views/TAnimateThread.h"

#include <algorithm>

#include "platform/Tick.h"

namespace pagora {

namespace {

// Sleeps are cut into slices so that a Stop is not kept waiting for a long Delay.
constexpr int kSleepSliceMs = 5;

}  // namespace

TAnimateThread::TAnimateThread(AnimationTarget* owner) : owner_(owner) {
    Resume();
}

void TAnimateThread::Execute() {
    while (!Terminated()) {
        const uint32_t start = GetTickCount();
        AnimationTarget::Step step;
        Synchronize([&] {
            if (owner_ == nullptr)
                return;
            inCall_ = true;
            step = owner_->AnimateStep(*this);
            inCall_ = false;
        });
        if (!step.More || Terminated())
            break;
        // Unsigned tick subtraction survives a wraparound; a step longer than its Delay leaves
        // nothing to sleep.
        const int spent = int(GetTickCount() - start);
        for (int left = step.Delay - spent; left > 0 && !Terminated(); left -= kSleepSliceMs)
            Sleep(std::min(left, kSleepSliceMs));
    }
    Synchronize([this] {
        if (owner_ == nullptr)
            return;
        inCall_ = true;
        owner_->AnimationEnded(*this);
        inCall_ = false;
    });
}

}  // namespace pagora
