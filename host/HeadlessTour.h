#pragma once
// Without a display the host cannot let a person use the screens, so it takes
// them on a short scripted tour instead, as a clerk would on a first visit:
//
//   1. the stock entry screen as it opens (empty list),
//   2. "&Localiza" with the default filter: the last month's entries,
//   3. "&Novo": the editor on a new entry, keyed as a clerk does with a date
//      in a closed accounting month (three months back; every month before
//      the previous one is closed in the demo plant) and saved: the online
//      accounting refuses it and the inconsistency screen lists why; that
//      screen is left with "&Sair", then the editor (the question about
//      unsaved changes answered No, so nothing is written),
//   4. "&Altera" on the first listed entry: the editor on it, left alike,
//   5. "&Sair" on the screen.
//
// Every window is photographed into a PNG file before the tour acts on it;
// any other window the module shows (a warning, the error dialog) is
// photographed and closed, so modal calls always return.

#include <QObject>
#include <QString>
#include <QStringList>
#include <QTimer>

class QWidget;

class HeadlessTour : public QObject {
    Q_OBJECT

public:
    explicit HeadlessTour(const QString& folder);
    // Starts looking at what the module shows.
    void start();
    void stop();
    const QStringList& pictures() const { return pictures_; }

private:
    void look();
    void photograph(QWidget* window, const QString& what);
    void onScreen(QWidget* screen);
    void onEditor(QWidget* editor);
    void onInconsistencies(QWidget* screen);
    // Keys a new entry dated in a closed accounting month and saves it.
    void keyRefusedEntry(QWidget* editor);
    // Clicks a tool button of window by name, once the tour's look is over.
    void click(QWidget* window, const QString& button);

    enum class Stage { Opened, Listed, NewAsked, NewKeying, NewRefused, NewDone, ChangeAsked, ChangeDone, Finished };
    // Moves on from a stage that waits for the editor, after a while even
    // when the editor never came (an error was shown instead).
    void waitFor(Stage next);

    QString folder_;
    QTimer timer_;
    QStringList pictures_;
    Stage stage_ = Stage::Opened;
    int count_ = 0;
    int waited_ = 0;
};
