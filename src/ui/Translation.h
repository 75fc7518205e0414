#pragma once
// Screen translation: one dispatcher fixes the active language (numbered 1
// Portuguese, 2 Spanish, 3 English); every form has one LangComponent that
// holds its captions and strings in the three languages and re-translates the
// form whenever the dispatcher's language changes.
//
//   ui::LangComponent lang(form, QStringLiteral("siLang_F_EntryGrid5"));
//   lang.setCaption("B_Novo", {"&Novo", "&Nuevo", "&New"});
//   lang.setString("IDS_0", {"Listagem ", "Listado", "Report"});
//   lang.string("IDS_0");   // in the active language
//
// A text missing for a language (or a language number outside 1 to 3) falls
// back to Portuguese.

#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <functional>
#include <map>
#include <vector>

class QWidget;

namespace ui {

class LangComponent;

struct Texts {
    QString portuguese;
    QString spanish;
    QString english;
    const QString& in(int language) const;
};

class LangDispatcher {
public:
    LangDispatcher();
    ~LangDispatcher();
    LangDispatcher(const LangDispatcher&) = delete;
    LangDispatcher& operator=(const LangDispatcher&) = delete;

    // The module's dispatcher (the data module's), or null before it exists.
    static LangDispatcher* main();
    static void setMain(LangDispatcher* dispatcher);

    static QStringList languages() { return {"Portuguese", "Spanish", "English"}; }
    int activeLanguage() const { return active_; }
    // Passed on unchanged, whatever the number; re-translates every
    // component, then runs languageChanged.
    void setActiveLanguage(int language);

    // Whatever else follows the module's language (Qt's own texts).
    std::function<void(int language)> languageChanged;

private:
    friend class LangComponent;
    int active_ = 1;
    std::vector<LangComponent*> components_;
};

class LangComponent {
public:
    // Follows the main dispatcher (or the one given); the form must outlive it.
    LangComponent(QWidget* form, const QString& name, LangDispatcher* dispatcher = LangDispatcher::main());
    ~LangComponent();
    LangComponent(const LangComponent&) = delete;
    LangComponent& operator=(const LangComponent&) = delete;

    const QString& name() const { return name_; }
    // Caption of the component named objectName (the form itself for its own name).
    void setCaption(const QString& objectName, const Texts& texts);
    void setString(const QString& id, const Texts& texts);
    QString string(const QString& id) const;
    int language() const;

    // Applies the captions of the language to the form's components.
    void translate(int language);
    void translate() { translate(language()); }

private:
    friend class LangDispatcher;
    QPointer<QWidget> form_;
    QString name_;
    LangDispatcher* dispatcher_ = nullptr;
    std::map<QString, Texts> captions_;
    std::map<QString, Texts> strings_;
};

// The grid and editor pack's deferred unit start-up and shut-down. Routines
// registered before start-up run in registration order at runStartup(); the
// shut-down routines run last-registered first at runShutdown(), only if the
// start-up ran, and the lists are then emptied, so a second call does nothing.
//
// Start-up is all or nothing: when a start-up routine throws, the units
// already started are shut down again (last first), the pack counts as not
// started and the error goes on; a later runStartup() starts every unit
// afresh. undoStartup() takes a finished start-up back the same way, for a
// caller whose own start-up failed after it.
class DeferredUnits {
public:
    static DeferredUnits& instance();
    void registerUnit(std::function<void()> startup, std::function<void()> shutdown);
    void runStartup();
    void runShutdown();
    // Shuts down the started units but keeps them registered; errors of the
    // shut-down routines are dropped (it runs while another error is on its
    // way). Does nothing when the pack is not started.
    void undoStartup() noexcept;
    bool started() const { return started_; }

private:
    void shutDownFirst(size_t count) noexcept;

    std::vector<std::function<void()>> startups_;
    std::vector<std::function<void()>> shutdowns_;
    bool started_ = false;
};

}   // namespace ui
