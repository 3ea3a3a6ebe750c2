/*
 * Turns SIGTERM, SIGINT and SIGHUP into a call on the event loop. The handler writes the signal
 * number as one byte to a non-blocking pipe. A QSocketNotifier on the read end reads that byte and
 * passes it to stop_. The pipe ends and the received flag are shared globals, so installing a
 * second instance throws.
 */
#include "platform/StopSignals.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <QSocketNotifier>
#include <cerrno>
#include <cstring>
#include <stdexcept>
#include <string>

namespace pagora {

namespace {

constexpr int kStopSignals[] = {SIGTERM, SIGINT, SIGHUP};

int pipeEnds[2] = {-1, -1};
volatile sig_atomic_t received = 0;

void OnSignal(int signal) {
    // Any later signal exits at once with the usual 128 + signal status.
    if (received != 0)
        _exit(128 + signal);
    received = signal;
    // write may change errno, and the interrupted code must see it unchanged.
    const int saved = errno;
    const char byte = static_cast<char>(signal);
    [[maybe_unused]] ssize_t written = write(pipeEnds[1], &byte, 1);
    errno = saved;
}

void SetAction(void (*handler)(int)) {
    struct sigaction action {};
    action.sa_handler = handler;
    // The handler blocks all three signals, so it never interrupts itself.
    sigemptyset(&action.sa_mask);
    for (int signal : kStopSignals)
        sigaddset(&action.sa_mask, signal);
    action.sa_flags = SA_RESTART;
    for (int signal : kStopSignals)
        sigaction(signal, &action, nullptr);
}

}  // namespace

StopSignals::StopSignals(std::function<void(int)> stop) : stop_(std::move(stop)) {
    if (pipeEnds[0] >= 0)
        throw std::logic_error("StopSignals: installed twice");
    if (pipe2(pipeEnds, O_CLOEXEC | O_NONBLOCK) != 0)
        throw std::runtime_error(std::string("Cannot make the signal pipe: ") +
                                 std::strerror(errno));
    received = 0;
    notifier_ = std::make_unique<QSocketNotifier>(pipeEnds[0], QSocketNotifier::Read);
    QObject::connect(notifier_.get(), &QSocketNotifier::activated, [this] {
        char byte = 0;
        // One byte is read per activation. A byte still in the pipe fires the notifier again.
        if (read(pipeEnds[0], &byte, 1) == 1 && stop_)
            stop_(static_cast<unsigned char>(byte));
    });
    SetAction(OnSignal);
}

StopSignals::~StopSignals() {
    // The default actions come back first, so no handler writes after the pipe is closed.
    SetAction(SIG_DFL);
    notifier_.reset();
    close(pipeEnds[0]);
    close(pipeEnds[1]);
    pipeEnds[0] = pipeEnds[1] = -1;
}

}  // namespace pagora
