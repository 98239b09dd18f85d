#pragma once

// The application object: a backstop that reports any exception a handler let
// through instead of letting it cross Qt's event loop, and an orderly end on the
// signals that close a desktop session or stop a service.

#include <QApplication>

namespace ionetta::ui {

// Qt's grid keeps a few bytes for every table row in memory from malloc; ten million
// rows then cost tens of thousands of page faults unless glibc asks the system for
// large pages. glibc reads that setting from the environment only as a program
// starts, so before anything else the program starts itself again, once, with it.
// Where that cannot be done the program simply runs on as it is.
void restartWithLargePages(char** argv);

class Application : public QApplication {
    Q_OBJECT

public:
    Application(int& argc, char** argv);

    bool notify(QObject* receiver, QEvent* event) override;

    // SIGTERM, SIGHUP and SIGINT end the event loop with exit code 0.
    void quitOnTerminationSignals();
};

}  // namespace ionetta::ui
