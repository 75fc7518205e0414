#pragma once
// Acting on a modal dialog from a test: schedule the interaction before the
// code under test calls exec(); it runs once a modal widget is active (or
// gives up after timeoutMs, so a test never hangs). The returned watcher
// stops waiting when it goes out of scope, so an interaction meant for one
// step never lands on a dialog of a later one.
//
//   auto watcher = test::whenModal([](QWidget* dialog) { QTest::keyClick(dialog, Qt::Key_Escape); });
//   screen.exec();

#include <QApplication>
#include <QElapsedTimer>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <memory>

namespace test {

class ModalWatcher {
public:
    explicit ModalWatcher(QTimer* timer) : timer_(timer) {}
    ~ModalWatcher()
    {
        if (timer_ && timer_->isActive()) {
            timer_->stop();
            timer_->deleteLater();
        }
    }
    ModalWatcher(ModalWatcher&&) = default;

private:
    QPointer<QTimer> timer_;
};

// ignore: a modal widget already up (an editor that opens lookups) that the
// interaction is not meant for.
[[nodiscard]] inline ModalWatcher whenModal(std::function<void(QWidget*)> act, int timeoutMs = 5000,
                                            QWidget* ignore = nullptr)
{
    auto* timer = new QTimer();
    timer->setInterval(10);
    auto elapsed = std::make_shared<QElapsedTimer>();
    elapsed->start();
    QPointer<QWidget> ignored(ignore);
    QObject::connect(timer, &QTimer::timeout, [timer, act = std::move(act), elapsed, timeoutMs, ignored, ignore] {
        QWidget* modal = QApplication::activeModalWidget();
        if (modal && ignore && modal == ignored.data())
            modal = nullptr;
        if (!modal && elapsed->elapsed() <= timeoutMs)
            return;
        timer->stop();
        timer->deleteLater();   // deleted once this loop level is back, not inside act
        if (modal)
            act(modal);
    });
    timer->start();
    return ModalWatcher(timer);
}

}   // namespace test
