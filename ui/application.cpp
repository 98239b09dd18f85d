#include "application.h"

#include <QSocketNotifier>

#include <sys/socket.h>
#include <unistd.h>
#include <csignal>
#include <cstdlib>
#include <string>
#include <string_view>

#include "commandguard.h"

namespace ionetta::ui {

namespace {

// A signal handler may do almost nothing; it wakes the event loop through a socket.
int signalSockets[2] = {-1, -1};

extern "C" void wakeEventLoop(int) {
    const char byte = 1;
    [[maybe_unused]] const ssize_t written = ::write(signalSockets[0], &byte, 1);
}

constexpr std::string_view largePagesTunable = "glibc.malloc.hugetlb";

}  // namespace

void restartWithLargePages(char** argv) {
    const char* tunables = std::getenv("GLIBC_TUNABLES");
    if (tunables != nullptr &&
        std::string_view(tunables).find(largePagesTunable) != std::string_view::npos) {
        return;
    }
    std::string wanted = std::string(largePagesTunable) + "=1";
    if (tunables != nullptr && *tunables != '\0') {
        wanted = std::string(tunables) + ":" + wanted;
    }
    if (::setenv("GLIBC_TUNABLES", wanted.c_str(), 1) == 0) {
        ::execv("/proc/self/exe", argv);
    }
}

Application::Application(int& argc, char** argv) : QApplication(argc, argv) {}

bool Application::notify(QObject* receiver, QEvent* event) {
    try {
        return QApplication::notify(receiver, event);
    } catch (...) {
        reportCurrentException(nullptr);
        return false;
    }
}

void Application::quitOnTerminationSignals() {
    if (::socketpair(AF_UNIX, SOCK_STREAM, 0, signalSockets) != 0) {
        return;
    }
    auto* notifier = new QSocketNotifier(signalSockets[1], QSocketNotifier::Read, this);
    connect(notifier, &QSocketNotifier::activated, this, [] {
        char byte = 0;
        [[maybe_unused]] const ssize_t read = ::read(signalSockets[1], &byte, 1);
        QCoreApplication::exit(0);
    });
    struct sigaction action {};
    action.sa_handler = wakeEventLoop;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (int signal : {SIGTERM, SIGHUP, SIGINT}) {
        ::sigaction(signal, &action, nullptr);
    }
}

}  // namespace ionetta::ui
