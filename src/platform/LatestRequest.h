#pragma once

#include <mutex>
#include <optional>
#include <utility>

#include "platform/Thread.h"

namespace pagora {

// A worker that serves the newest of the requests made to it, one at a time:
// a request made while another is served replaces any still waiting. Between
// requests it sleeps in the base's Suspend, whose remembered Resume means no
// request is missed; Stop ends it between two requests.
//
// Derived classes resume it at the end of their constructor and call Stop()
// in their destructor, as for any Thread.
template <typename Request>
class LatestRequestWorker : public Thread {
  public:
    // Replaces any request still waiting.
    void Post(Request request) {
        {
            std::lock_guard lock(mutex_);
            waiting_ = std::move(request);
            dropped_ = false;
        }
        Resume();
    }

    // Forgets the request still waiting; the one being served can see it in Dropped().
    void Drop() {
        std::lock_guard lock(mutex_);
        waiting_.reset();
        dropped_ = true;
    }

    // Nothing waiting, nothing being served, the worker asleep: only then may
    // the owner read what the worker writes.
    bool Idle() const {
        std::lock_guard lock(mutex_);
        return !waiting_ && !serving_ && Suspended();
    }

    // The request being served, if any.
    std::optional<Request> Serving() const {
        std::lock_guard lock(mutex_);
        return serving_;
    }

  protected:
    // Runs on the worker's thread for each request taken.
    virtual void Serve(const Request& request) = 0;

    // True when a Drop came after the request in hand was posted, or the
    // worker is stopping: a long job parks.
    bool Dropped() const {
        std::lock_guard lock(mutex_);
        return dropped_ || Terminated();
    }

    // Queues the request again unless a newer one or a Drop came meanwhile:
    // for a job that must start over.
    void PostAgain(Request request) {
        {
            std::lock_guard lock(mutex_);
            if (dropped_ || waiting_)
                return;
            waiting_ = std::move(request);
        }
        Resume();
    }

  private:
    void Execute() final {
        while (!Terminated()) {
            std::optional<Request> next;
            {
                std::lock_guard lock(mutex_);
                next = std::exchange(waiting_, std::nullopt);
                serving_ = next;
            }
            if (!next) {
                Suspend();
                continue;
            }
            Serve(*next);
            std::lock_guard lock(mutex_);
            serving_.reset();
        }
    }

    mutable std::mutex mutex_;  // guards the fields below
    std::optional<Request> waiting_;
    std::optional<Request> serving_;
    bool dropped_ = false;
};

}  // namespace pagora
