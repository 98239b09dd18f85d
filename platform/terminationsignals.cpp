#include "platform/terminationsignals.h"

#include <sys/socket.h>
#include <unistd.h>

#include <csignal>
#include <initializer_list>

namespace ionetta {

namespace {

// A signal handler may do almost nothing; it writes one byte into a socket.
int signalSockets[2] = {-1, -1};

extern "C" void signalArrived(int) {
    const char byte = 1;
    [[maybe_unused]] const ssize_t written = ::write(signalSockets[0], &byte, 1);
}

}  // namespace

int watchTerminationSignals() {
    if (::socketpair(AF_UNIX, SOCK_STREAM, 0, signalSockets) != 0) {
        return -1;
    }
    struct sigaction action {};
    action.sa_handler = signalArrived;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (int signal : {SIGTERM, SIGHUP, SIGINT}) {
        ::sigaction(signal, &action, nullptr);
    }
    return signalSockets[1];
}

void acknowledgeTerminationSignal(int descriptor) {
    char byte = 0;
    [[maybe_unused]] const ssize_t read = ::read(descriptor, &byte, 1);
}

}  // namespace ionetta
