// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/sweepprogress.h"

#include <QAbstractNativeEventFilter>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QGuiApplication>
#include <QProgressDialog>
#include <QTimer>

#include <xcb/xcb.h>

#include <algorithm>
#include <chrono>
#include <exception>
#include <functional>
#include <future>
#include <string_view>
#include <thread>

#include "calc/commands.h"
#include "calc/number/errors.h"
#include "calc/programtexts.h"
#include "platform/parallelsweep.h"
#include "ui/xcbatom.h"

namespace ionetta::ui {

namespace {

// A sweep that ends within this is waited for without the event loop, as every
// sweep once was: the default sweep takes a millisecond.
constexpr std::chrono::milliseconds shortSweep(50);
constexpr int dialogDelayMs = 500;
constexpr int progressIntervalMs = 20;
constexpr int progressSteps = 1000;

enum LoopEnd { sweepEnded = 1, dialogDue = 2 };

QString qtText(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// The command's own thread; a sweep's rows are formed on the pool's threads too.
// Its end is posted to the GUI thread, so a waiting event loop ends the moment it
// does. `work` lives until the thread has ended.
class SweepThread {
public:
    explicit SweepThread(const std::function<void(SweepProgress&)>& work)
        : m_thread([this, &work] {
              try {
                  work(m_progress);
              } catch (...) {
                  m_failure = std::current_exception();
              }
              m_ended.set_value();
              QMetaObject::invokeMethod(
                  &m_endNotice,
                  [this] {
                      if (m_onEnd) {
                          m_onEnd();
                      }
                  },
                  Qt::QueuedConnection);
          }) {}

    // Stops the sweep at the next chunk and waits for it.
    ~SweepThread() {
        if (m_thread.joinable()) {
            m_progress.cancelRequested = true;
            m_thread.join();
        }
    }

    bool endsWithin(std::chrono::milliseconds time) const {
        return m_endedSeen.wait_for(time) == std::future_status::ready;
    }
    bool finished() const { return endsWithin(std::chrono::milliseconds(0)); }
    void cancel() { m_progress.cancelRequested = true; }
    int shareDone(int steps) const {
        const auto points = m_progress.points.load();
        return points > 0 ? static_cast<int>(m_progress.pointsDone.load() * steps / points) : 0;
    }

    // Runs `loop` until it exits, ending it with `code` when the sweep ends; at
    // once when it has ended already.
    int runUntilEnd(QEventLoop& loop, int code,
                    QEventLoop::ProcessEventsFlags flags = QEventLoop::AllEvents) {
        if (finished()) {
            return code;
        }
        m_onEnd = [&loop, code] { loop.exit(code); };
        const int end = loop.exec(flags);
        m_onEnd = nullptr;
        return end;
    }

    // Raises the command's failure; a cancel is none. False after a cancel.
    bool raiseFailure() {
        if (m_thread.joinable()) {
            m_thread.join();
        }
        if (!m_failure) {
            return true;
        }
        try {
            std::rethrow_exception(m_failure);
        } catch (const SweepCancelledError&) {
        }
        return false;
    }

private:
    SweepProgress m_progress;
    std::exception_ptr m_failure;
    std::promise<void> m_ended;
    std::future<void> m_endedSeen = m_ended.get_future();
    QObject m_endNotice;  // lives on the GUI thread, which runs m_onEnd
    std::function<void()> m_onEnd;
    std::thread m_thread;  // last: it starts once the rest is in place
};

// The window manager's close of the main window during a sweep: Qt counts it as
// user input, so it waits with the rest while the window only paints, and then
// drops it, as it drops every close of a window a modal dialog blocks. Seen here
// in the X event itself, it ends the program as closing the main window always
// does: the sweep stops at the point it reached.
class MainWindowCloseWatcher : public QAbstractNativeEventFilter {
public:
    explicit MainWindowCloseWatcher(QWidget* parent) {
        // Only an X session has the connection; another platform has no such event.
        auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
        xcb_connection_t* connection = x11 != nullptr ? x11->connection() : nullptr;
        if (parent == nullptr || connection == nullptr) {
            return;
        }
        m_window = static_cast<xcb_window_t>(parent->window()->winId());
        m_protocols = xcbAtomNamed(connection, "WM_PROTOCOLS");
        m_deleteWindow = xcbAtomNamed(connection, "WM_DELETE_WINDOW");
        QCoreApplication::instance()->installNativeEventFilter(this);
    }
    ~MainWindowCloseWatcher() override {
        QCoreApplication::instance()->removeNativeEventFilter(this);
    }
    MainWindowCloseWatcher(const MainWindowCloseWatcher&) = delete;
    MainWindowCloseWatcher& operator=(const MainWindowCloseWatcher&) = delete;

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) override {
        if (eventType != "xcb_generic_event_t" || !isMainWindowClose(message)) {
            return false;
        }
        QCoreApplication::exit(0);
        return true;
    }

private:
    bool isMainWindowClose(void* message) const {
        const auto* event = static_cast<const xcb_generic_event_t*>(message);
        if ((event->response_type & 0x7F) != XCB_CLIENT_MESSAGE) {
            return false;
        }
        const auto* client = static_cast<const xcb_client_message_event_t*>(message);
        return m_deleteWindow != XCB_ATOM_NONE && client->window == m_window &&
               client->format == 32 && client->type == m_protocols &&
               client->data.data32[0] == m_deleteWindow;
    }

    xcb_window_t m_window = XCB_WINDOW_NONE;
    xcb_atom_t m_protocols = XCB_ATOM_NONE;
    xcb_atom_t m_deleteWindow = XCB_ATOM_NONE;
};

// Lets the window paint, user input held back, until the sweep ends (sweepEnded) or
// the dialog is due (dialogDue); 0 when the program is ending.
int waitForDialogTime(SweepThread& sweeper, const QElapsedTimer& clock) {
    QEventLoop loop;
    QTimer::singleShot(std::max<qint64>(dialogDelayMs - clock.elapsed(), 0), &loop,
                       [&loop] { loop.exit(dialogDue); });
    return sweeper.runUntilEnd(loop, sweepEnded, QEventLoop::ExcludeUserInputEvents);
}

// Shows the share done until the sweep ends (sweepEnded); 0 when the program is
// ending. Cancel, Escape and closing the dialog ask the sweep to stop.
int showProgressUntilEnd(QWidget* parent, const ProgressTexts& texts, const char* name,
                         SweepThread& sweeper) {
    QEventLoop loop;
    QProgressDialog dialog(qtText(texts.label), QStringLiteral("Cancel"), 0, progressSteps, parent);
    dialog.setWindowTitle(qtText(texts.caption));
    dialog.setObjectName(QString::fromLatin1(name));
    dialog.setWindowModality(Qt::ApplicationModal);
    dialog.setAutoClose(false);
    dialog.setAutoReset(false);
    dialog.setMinimumDuration(0);
    QObject::connect(&dialog, &QProgressDialog::canceled, &loop, [&] { sweeper.cancel(); });
    QObject::connect(&dialog, &QDialog::rejected, &loop, [&] { sweeper.cancel(); });
    QTimer progress;
    progress.setInterval(progressIntervalMs);
    QObject::connect(&progress, &QTimer::timeout, &loop,
                     [&] { dialog.setValue(sweeper.shareDone(progressSteps)); });
    progress.start();
    dialog.show();
    return sweeper.runUntilEnd(loop, sweepEnded);
}

}  // namespace

bool runWithProgress(QWidget* parent, const ProgressTexts& texts, const char* name,
                     const std::function<void(SweepProgress&)>& work) {
    QElapsedTimer clock;
    clock.start();
    SweepThread sweeper(work);
    if (sweeper.endsWithin(shortSweep)) {
        return sweeper.raiseFailure();
    }
    const MainWindowCloseWatcher closeWatcher(parent);
    int end = waitForDialogTime(sweeper, clock);
    if (end == dialogDue) {
        end = showProgressUntilEnd(parent, texts, name, sweeper);
    }
    // The program is ending (SIGTERM, the window closed): stop where the command is.
    if (end != sweepEnded) {
        sweeper.cancel();
    }
    return sweeper.raiseFailure();
}

void sweepWithProgress(QWidget* parent, CalculatorState& state, char separator, WorkerPool& pool) {
    runWithProgress(parent, sweepProgressTexts, "SweepProgress", [&](SweepProgress& progress) {
        ParallelSweepEngine engine(pool, &progress);
        sweep(state, separator, engine);
    });
}

}  // namespace ionetta::ui
