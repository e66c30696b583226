/*
 * Uses a socket pair as a self-pipe. The SIGTERM and SIGINT handler writes one byte to one end,
 * and a socket notifier on the other end reads it on the GUI thread and emits quitRequested. The
 * file-scope descriptor pair is shared by the handler and the instance.
 */
#include "quit_signal.h"

#include <QSocketNotifier>

#include <csignal>
#include <sys/socket.h>
#include <unistd.h>

namespace {
int pipeFds[2] = {-1, -1};

void onSignal(int)
{
    // Only async-signal-safe work here: wake the GUI thread.
    const char byte = 1;
    [[maybe_unused]] const ssize_t written = ::write(pipeFds[0], &byte, 1);
}
} // namespace

QuitSignal::QuitSignal(QObject* parent) : QObject(parent)
{
    // If the pair cannot be created, no handlers are installed and both signals keep their default
    // action.
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, pipeFds) != 0) {
        return;
    }
    _notifier = new QSocketNotifier(pipeFds[1], QSocketNotifier::Read, this);
    connect(_notifier, &QSocketNotifier::activated, this, [this] {
        char byte = 0;
        [[maybe_unused]] const ssize_t got = ::read(pipeFds[1], &byte, 1);
        emit quitRequested();
    });
    struct sigaction action = {};
    action.sa_handler = onSignal;
    sigemptyset(&action.sa_mask);
    // SA_RESTART lets system calls interrupted by the signal resume instead of failing with EINTR.
    action.sa_flags = SA_RESTART;
    sigaction(SIGTERM, &action, nullptr);
    sigaction(SIGINT, &action, nullptr);
}

QuitSignal::~QuitSignal()
{
    // Restores default handling, so a later signal does not write to a socket whose notifier is
    // gone.
    std::signal(SIGTERM, SIG_DFL);
    std::signal(SIGINT, SIG_DFL);
}
