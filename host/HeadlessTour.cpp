#include "HeadlessTour.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QWidget>

HeadlessTour::HeadlessTour(const QString& folder) : folder_(folder)
{
    QDir().mkpath(folder_);
    timer_.setInterval(300);
    connect(&timer_, &QTimer::timeout, this, &HeadlessTour::look);
}

void HeadlessTour::watch(const QString& step)
{
    step_ = step;
    timer_.start();
}

void HeadlessTour::stop()
{
    timer_.stop();
}

void HeadlessTour::look()
{
    QWidget* window = QApplication::activeModalWidget();
    if (!window) {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->isVisible() && !w->objectName().isEmpty() && w->objectName() != QLatin1String("Application"))
                window = w;
    }
    if (!window)
        return;
    const QString name = QStringLiteral("%1-%2-%3.png")
                             .arg(++count_, 2, 10, QLatin1Char('0'))
                             .arg(step_, window->objectName().isEmpty() ? QStringLiteral("janela") : window->objectName());
    const QString path = QDir(folder_).absoluteFilePath(name);
    if (window->grab().save(path))
        pictures_ << path;
    if (auto* dialog = qobject_cast<QDialog*>(window))
        dialog->reject();
    else
        window->close();
}
