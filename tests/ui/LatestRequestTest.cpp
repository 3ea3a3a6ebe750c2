#include <gtest/gtest.h>

#include <condition_variable>
#include <mutex>
#include <sstream>
#include <string>

#include "platform/LatestRequest.h"
#include "platform/Messages.h"

namespace pagora {
namespace {

// Logs what it serves ("3", or "3!" when the job saw a Drop or a stop) on the
// window thread; a job can be held in Serve until the test releases it, so
// that requests can be made while it runs.
class Worker final : public LatestRequestWorker<int> {
  public:
    Worker() { Resume(); }
    ~Worker() override {
        Release();
        Stop();
    }
    void Hold(int request) {
        std::lock_guard lock(mutex_);
        hold_ = request;
    }
    void Release() {
        {
            std::lock_guard lock(mutex_);
            hold_ = 0;
        }
        released_.notify_all();
    }
    void AgainWith(int request) {
        std::lock_guard lock(mutex_);
        again_ = request;
    }
    std::string Log() const {
        std::lock_guard lock(mutex_);
        return log_.str();
    }

  protected:
    void Serve(const int& request) override {
        int again = 0;
        {
            std::unique_lock lock(mutex_);
            released_.wait(lock, [&] { return hold_ != request; });
            again = std::exchange(again_, 0);
        }
        const bool dropped = Dropped();
        if (again != 0)
            PostAgain(again);
        // Handed to the window thread as the loaders deliver, so that no job
        // ends before the test has looked.
        Synchronize([&] {
            std::lock_guard lock(mutex_);
            log_ << (log_.tellp() > 0 ? " " : "") << request << (dropped ? "!" : "");
        });
    }

  private:
    mutable std::mutex mutex_;
    std::condition_variable released_;
    int hold_ = 0;
    int again_ = 0;
    std::ostringstream log_;
};

// A script of steps: pN posts N; hN posts N and waits until the worker holds
// it; aN has the held job post N again; d drops; t asks the worker to stop;
// r releases the held job and waits until the worker rests.
struct Case {
    const char* Script;
    const char* Served;
};

TEST(LatestRequestWorker, ServesTheNewestRequestOnce) {
    const Case cases[] = {
        {"p1 r p2 r", "1 2"},      // one at a time, in order
        {"h1 p2 p3 p4 r", "1 4"},  // of those made during a job, the newest
        {"h1 p2 d r", "1!"},       // a drop forgets the one waiting; the job sees it
        {"h1 d p2 r", "1 2"},      // a request after a drop is served
        {"h1 a5 r", "1 5"},        // a job may start over
        {"h1 a5 d r", "1!"},       // but not after a drop
        {"h1 p2 a5 r", "1 2"},     // nor over a newer request
        {"h1 p2 t r", "1!"},       // a stop ends the worker with a request waiting
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Script);
        Worker worker;
        std::istringstream steps(c.Script);
        for (std::string step; steps >> step;) {
            const int n = step.size() > 1 ? std::stoi(step.substr(1)) : 0;
            switch (step[0]) {
                case 'p':
                    worker.Post(n);
                    EXPECT_FALSE(worker.Idle()) << "a request is work from the moment it is made";
                    break;
                case 'h':
                    worker.Hold(n);
                    worker.Post(n);
                    ASSERT_TRUE(WaitUntil([&] { return worker.Serving() == n; }, &worker));
                    break;
                case 'a':
                    worker.AgainWith(n);
                    break;
                case 'd':
                    worker.Drop();
                    break;
                case 't':
                    worker.Terminate();
                    break;
                case 'r':
                    worker.Release();
                    WaitUntil([&] { return worker.Idle() || worker.Finished(); });
                    break;
            }
        }
        EXPECT_EQ(worker.Log(), c.Served);
        EXPECT_FALSE(worker.Serving());
    }
}

}  // namespace
}  // namespace pagora
