/*
 * Keeps one lazily created object that tracks screens through QPointers, so a form deleted
 * elsewhere reads as null instead of dangling. Errors go to handleException, which tries the
 * installed handler first and falls back to a message box; handling_ marks that the handler is
 * running, and reportNested lifts that mark for a while.
 */
#include "Application.h"

#include "Messages.h"
#include "data/Errors.h"

#include <QApplication>

namespace ui {

namespace {

Application* theInstance = nullptr;
std::unique_ptr<QApplication> ownedQApplication;

}   // namespace

Application& Application::instance()
{
    if (!theInstance)
        theInstance = new Application();
    return *theInstance;
}

void Application::destroy()
{
    // The pointer is cleared only after the delete, so a form's destructor calling instance() gets
    // the dying object rather than creating a second one.
    delete theInstance;
    theInstance = nullptr;
}

void Application::ensureQApplication()
{
    if (QCoreApplication::instance())
        return;
    // QApplication keeps references to argc and argv, so they must live as long as it does; hence
    // the statics.
    static int argc = 1;
    static char name[] = "lancamento_producao";
    static char* argv[] = {name, nullptr};
    ownedQApplication = std::make_unique<QApplication>(argc, argv);
}

Application::~Application()
{
    // Deleting one form may delete another that is its child; that entry then turns null and its
    // delete does nothing. The main window goes last.
    for (QPointer<QWidget>& form : forms_)
        delete form.data();
    forms_.clear();
    mainWindow_.reset();
}

void Application::adopt(QWidget* form)
{
    std::erase_if(forms_, [](const QPointer<QWidget>& p) { return p.isNull(); });
    forms_.emplace_back(form);
}

void Application::freeForm(QWidget* form)
{
    for (QPointer<QWidget>& p : forms_) {
        if (p.data() == form) {
            delete p.data();
            break;
        }
    }
    std::erase_if(forms_, [](const QPointer<QWidget>& p) { return p.isNull(); });
}

int Application::formCount() const
{
    return int(std::count_if(forms_.begin(), forms_.end(), [](const QPointer<QWidget>& p) { return !p.isNull(); }));
}

void Application::createMainWindow()
{
    if (mainWindow_)
        return;
    mainWindow_ = std::make_unique<QWidget>();
    mainWindow_->setObjectName(QStringLiteral("Application"));
    mainWindow_->setWindowTitle(QStringLiteral("Lançamento Manual de Produção"));
}

void Application::processMessages()
{
    QCoreApplication::processEvents();
}

void Application::handleException(const std::exception& error)
{
    // An error raised while the handler itself is reporting goes to the
    // default box instead of entering the handler again.
    if (handler_ && !handling_) {
        handling_ = true;
        try {
            handler_(error);
            handling_ = false;
            return;
        } catch (const data::Abort&) {
            // An Abort thrown by the handler ends the report silently; it must be caught before
            // std::exception to skip the box.
            handling_ = false;
            return;
        } catch (const std::exception& inner) {
            handling_ = false;
            showDefaultBox(inner);
            return;
        } catch (...) {
            handling_ = false;
            return;
        }
    }
    showDefaultBox(error);
}

void Application::reportNested(const std::function<void()>& work)
{
    // Puts the previous flag back even when work throws, so the outer report stays protected from
    // re-entry.
    struct Restore {
        bool& flag;
        bool value;
        ~Restore() { flag = value; }
    } restore{handling_, handling_};
    handling_ = false;
    work();
}

void Application::showDefaultBox(const std::exception& error)
{
    const auto* e = dynamic_cast<const data::Error*>(&error);
    messages().error(e ? e->message() : QString::fromUtf8(error.what()), QStringLiteral("Erro"));
}

}   // namespace ui
