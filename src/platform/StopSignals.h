#pragma once

#include <functional>
#include <memory>

class QSocketNotifier;

namespace pagora {

// SIGTERM, SIGINT and SIGHUP end the program in order: the handler only
// writes to a pipe, and `stop` runs on the event loop's thread with the
// signal's number. A second signal before the program is gone ends it at
// once, as a program that does not answer must still be stoppable.
// One instance at a time; the destructor restores the default actions.
class StopSignals {
  public:
    explicit StopSignals(std::function<void(int signal)> stop);
    ~StopSignals();
    StopSignals(const StopSignals&) = delete;
    StopSignals& operator=(const StopSignals&) = delete;

  private:
    std::function<void(int)> stop_;
    std::unique_ptr<QSocketNotifier> notifier_;
};

}  // namespace pagora
