/*
 * Runs a worker's Execute on a std::thread that first waits for Resume or Terminate. Suspend,
 * Resume and Terminate share mutex_ and wake_. Synchronize hands a call to the UI thread through
 * one global queue, guarded by syncMutex and signalled through syncDone. The UI thread drains that
 * queue in CheckSynchronize, either from the event loop or while WaitFor polls.
 */
#include "platform/Thread.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QThread>
#include <deque>
#include <exception>
#include <stdexcept>

namespace pagora {

namespace {

// A call a worker waits on until the UI thread has run it.
struct SyncCall {
    // Points to the caller's function. It stays valid because Synchronize waits until Done is set.
    const std::function<void()>* Call = nullptr;
    std::exception_ptr Error;
    bool Done = false;
};

std::mutex syncMutex;
std::condition_variable syncDone;
std::deque<SyncCall*> syncQueue;

}  // namespace

bool IsUiThread() {
    QCoreApplication* app = QCoreApplication::instance();
    return app != nullptr && QThread::currentThread() == app->thread();
}

void CheckSynchronize() {
    // Drains the queue one job at a time. The mutex is not held while a job runs, so a job may
    // itself queue more work.
    for (;;) {
        SyncCall* job = nullptr;
        {
            std::lock_guard lock(syncMutex);
            if (syncQueue.empty())
                return;
            job = syncQueue.front();
            syncQueue.pop_front();
        }
        try {
            (*job->Call)();
        } catch (...) {
            job->Error = std::current_exception();
        }
        {
            std::lock_guard lock(syncMutex);
            // Done is set under the mutex, so the waiter's predicate cannot miss it.
            job->Done = true;
        }
        syncDone.notify_all();
    }
}

Thread::Thread() {
    // The thread counts as suspended from the start, until its first Resume.
    suspended_ = true;
    thread_ = std::thread([this] { Run(); });
}

Thread::~Thread() {
    // Derived classes have stopped the thread already; this is the backstop for
    // a thread that never got past its first wait.
    Terminate();
    if (thread_.joinable())
        thread_.join();
}

void Thread::Run() {
    {
        std::unique_lock lock(mutex_);
        wake_.wait(lock, [this] { return wakePending_ || terminated_.load(); });
        wakePending_ = false;
        suspended_ = false;
    }
    // A Terminate before the first Resume ends the thread without running Execute.
    if (!terminated_.load()) {
        try {
            Execute();
        } catch (const std::exception& error) {
            std::lock_guard lock(mutex_);
            failure_ = error.what();
        } catch (...) {
            std::lock_guard lock(mutex_);
            failure_ = "Unknown error";
        }
    }
    // Set last, after any failure message is stored, so a reader that sees it finished also finds
    // the message.
    finished_.store(true);
}

void Thread::Resume() {
    {
        std::lock_guard lock(mutex_);
        wakePending_ = true;
    }
    wake_.notify_all();
}

void Thread::Terminate() {
    {
        std::lock_guard lock(mutex_);
        terminated_.store(true);
    }
    wake_.notify_all();
}

void Thread::Suspend() {
    std::unique_lock lock(mutex_);
    suspended_ = true;
    wake_.wait(lock, [this] { return wakePending_ || terminated_.load(); });
    wakePending_ = false;
    suspended_ = false;
}

bool Thread::Suspended() const {
    std::lock_guard lock(mutex_);
    // A thread with a wake-up on its way is about to run, not asleep.
    return suspended_ && !wakePending_;
}

std::string Thread::FailureMessage() const {
    std::lock_guard lock(mutex_);
    return failure_;
}

void Thread::WaitFor() {
    if (!thread_.joinable())
        return;
    if (std::this_thread::get_id() == thread_.get_id())
        throw std::logic_error("A thread cannot wait for itself");
    // Without an application there is no event loop, so the waiter must serve the queue itself.
    const bool serve = IsUiThread() || QCoreApplication::instance() == nullptr;
    while (!finished_.load()) {
        if (serve)
            CheckSynchronize();
        std::unique_lock lock(syncMutex);
        // finished_ has no condition of its own, so the wait polls every millisecond. A
        // Synchronize call wakes it sooner.
        syncDone.wait_for(lock, std::chrono::milliseconds(1));
    }
    thread_.join();
}

void Thread::Stop() {
    Terminate();
    WaitFor();
}

void Thread::Synchronize(const std::function<void()>& call) {
    // On the UI thread the call runs directly, because queuing it there would wait on itself.
    if (IsUiThread()) {
        call();
        return;
    }
    SyncCall job;
    job.Call = &call;
    {
        std::lock_guard lock(syncMutex);
        syncQueue.push_back(&job);
    }
    // Wakes WaitFor on the UI thread as well as the event loop.
    syncDone.notify_all();
    // The queued CheckSynchronize reaches an event loop that is not inside WaitFor.
    if (QCoreApplication* app = QCoreApplication::instance())
        QMetaObject::invokeMethod(
            app, [] { CheckSynchronize(); }, Qt::QueuedConnection);
    std::unique_lock lock(syncMutex);
    syncDone.wait(lock, [&job] { return job.Done; });
    if (job.Error)
        std::rethrow_exception(job.Error);
}

}  // namespace pagora
