#pragma once
// Acting on a modal dialog from a test: schedule the interaction before the
// code under test calls exec(); it runs once a modal widget is active (or
// gives up after timeoutMs, so a test never hangs).
//
//   test::whenModal([](QWidget* dialog) { QTest::keyClick(dialog, Qt::Key_Escape); });
//   screen.exec();

#include <QApplication>
#include <QElapsedTimer>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <memory>

namespace test {

inline void whenModal(std::function<void(QWidget*)> act, int timeoutMs = 5000)
{
    auto* timer = new QTimer();
    timer->setInterval(10);
    auto elapsed = std::make_shared<QElapsedTimer>();
    elapsed->start();
    QObject::connect(timer, &QTimer::timeout, [timer, act = std::move(act), elapsed, timeoutMs] {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal && elapsed->elapsed() <= timeoutMs)
            return;
        timer->stop();
        timer->deleteLater();   // deleted once this loop level is back, not inside act
        if (modal)
            act(modal);
    });
    timer->start();
}

}  // namespace test
