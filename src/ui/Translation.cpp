/*
 * Keeps captions and strings in three languages and applies them to a form's widgets; separately,
 * it runs registered start-up and shut-down routines in order. A language change enters at
 * setActiveLanguage(), goes to translate() of the registered components and ends in
 * setCaptionOf(). Dispatcher and components point at each other without owning, so each destructor
 * unhooks itself from the other side. DeferredUnits shares no state with the translation classes.
 */
#include "Translation.h"

#include <QAbstractButton>
#include <QAction>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QWidget>
#include <algorithm>

namespace ui {

namespace {

LangDispatcher* mainDispatcher = nullptr;

void setCaptionOf(QObject* target, const QString& text)
{
    // The order matters: buttons, labels, group boxes and menus are QWidgets too, so the QWidget
    // case comes last, or they would get a window title instead. Objects of other types are left
    // alone.
    if (auto* button = qobject_cast<QAbstractButton*>(target))
        button->setText(text);
    else if (auto* action = qobject_cast<QAction*>(target))
        action->setText(text);
    else if (auto* label = qobject_cast<QLabel*>(target))
        label->setText(text);
    else if (auto* group = qobject_cast<QGroupBox*>(target))
        group->setTitle(text);
    else if (auto* menu = qobject_cast<QMenu*>(target))
        menu->setTitle(text);
    else if (auto* widget = qobject_cast<QWidget*>(target))
        widget->setWindowTitle(text);
}

}   // namespace

const QString& Texts::in(int language) const
{
    if (language == 2 && !spanish.isEmpty())
        return spanish;
    if (language == 3 && !english.isEmpty())
        return english;
    return portuguese;
}

LangDispatcher::LangDispatcher() = default;

LangDispatcher::~LangDispatcher()
{
    for (LangComponent* c : components_)
        c->dispatcher_ = nullptr;
    if (mainDispatcher == this)
        mainDispatcher = nullptr;
}

LangDispatcher* LangDispatcher::main()
{
    return mainDispatcher;
}

void LangDispatcher::setMain(LangDispatcher* dispatcher)
{
    mainDispatcher = dispatcher;
}

void LangDispatcher::setActiveLanguage(int language)
{
    active_ = language;
    const std::vector<LangComponent*> components = components_;
    for (LangComponent* c : components)
        c->translate(language);
    if (languageChanged)
        languageChanged(language);
}

LangComponent::LangComponent(QWidget* form, const QString& name, LangDispatcher* dispatcher)
    : form_(form), name_(name), dispatcher_(dispatcher)
{
    // The default dispatcher is looked up when the component is made, so a later setMain() does
    // not move it. Captions are not applied here; they wait for translate() or the next language
    // change.
    if (dispatcher_)
        dispatcher_->components_.push_back(this);
}

LangComponent::~LangComponent()
{
    if (dispatcher_)
        std::erase(dispatcher_->components_, this);
}

void LangComponent::setCaption(const QString& objectName, const Texts& texts)
{
    captions_[objectName] = texts;
}

void LangComponent::setString(const QString& id, const Texts& texts)
{
    strings_[id] = texts;
}

QString LangComponent::string(const QString& id) const
{
    auto it = strings_.find(id);
    return it == strings_.end() ? QString() : it->second.in(language());
}

int LangComponent::language() const
{
    // Without a dispatcher, or once it has been destroyed, the language is Portuguese.
    return dispatcher_ ? dispatcher_->activeLanguage() : 1;
}

void LangComponent::translate(int language)
{
    if (!form_)
        return;
    for (const auto& [objectName, texts] : captions_) {
        if (form_->objectName() == objectName) {
            form_->setWindowTitle(texts.in(language));
            continue;
        }
        // Searches all levels below the form, so several objects sharing the name all get the
        // text.
        for (QObject* target : form_->findChildren<QObject*>(objectName))
            setCaptionOf(target, texts.in(language));
    }
}

DeferredUnits& DeferredUnits::instance()
{
    static DeferredUnits units;
    return units;
}

void DeferredUnits::registerUnit(std::function<void()> startup, std::function<void()> shutdown)
{
    startups_.push_back(std::move(startup));
    // Both lists get an entry, even for an empty routine, so that an index means the same unit in
    // each.
    shutdowns_.push_back(std::move(shutdown));
}

void DeferredUnits::runStartup()
{
    if (started_)
        return;
    size_t done = 0;
    try {
        // done counts the units finished: if the third routine throws, done is 2 and
        // shutDownFirst(2) stops units 1 and 0, but not the one that failed.
        for (; done < startups_.size(); ++done)
            if (startups_[done])
                startups_[done]();
    } catch (...) {
        shutDownFirst(done);
        throw;
    }
    started_ = true;
}

void DeferredUnits::runShutdown()
{
    if (!started_)
        return;
    for (auto it = shutdowns_.rbegin(); it != shutdowns_.rend(); ++it)
        if (*it)
            (*it)();
    startups_.clear();
    shutdowns_.clear();
    started_ = false;
}

void DeferredUnits::undoStartup() noexcept
{
    if (!started_)
        return;
    started_ = false;
    shutDownFirst(shutdowns_.size());
}

void DeferredUnits::shutDownFirst(size_t count) noexcept
{
    // Decrementing inside the test keeps the unsigned index from wrapping: count 3 visits 2, 1, 0
    // and count 0 visits nothing. The try sits inside the loop so that one failing routine does
    // not keep the others from running.
    for (size_t i = count; i-- > 0;) {
        try {
            if (shutdowns_[i])
                shutdowns_[i]();
        } catch (...) {
            // The error that made us undo is the one to report.
        }
    }
}

}   // namespace ui
