#pragma once
// Without a display the host cannot let a person use the screens, so it takes
// them on a short scripted tour instead: every window the module shows is
// photographed into a PNG file and then closed, so modal calls return.

#include <QObject>
#include <QString>
#include <QStringList>
#include <QTimer>

class HeadlessTour : public QObject {
    Q_OBJECT

public:
    explicit HeadlessTour(const QString& folder);
    // Photographs and closes whatever the module shows from now on; each
    // picture's name starts with step.
    void watch(const QString& step);
    void stop();
    const QStringList& pictures() const { return pictures_; }

private:
    void look();

    QString folder_;
    QString step_;
    QTimer timer_;
    QStringList pictures_;
    int count_ = 0;
};
