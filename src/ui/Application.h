#pragma once
// The module's application object. It owns the module-wide objects (in the
// order they were added; freed in that order) and every screen created
// through its form factory, processes pending events, creates its hidden main
// window when the module attaches to a host, and holds the exception handler
// that every guarded handler reports to (see Guard.h).
//
// If the process has no QApplication yet (a host that is not a Qt program),
// ensureQApplication() creates one and the Application owns it.

#include <QPointer>
#include <QString>
#include <QWidget>
#include <exception>
#include <functional>
#include <memory>
#include <vector>

class QApplication;

namespace ui {

class Application {
public:
    using ExceptionHandler = std::function<void(const std::exception& error)>;

    static Application& instance();
    // Frees every form and module-wide object; the next instance() starts afresh.
    static void destroy();

    static void ensureQApplication();

    // Form factory: the application owns the widget until destroy() (or until
    // the widget is deleted by someone else, which the application notices).
    template <typename T, typename... Args>
    T* createForm(Args&&... args)
    {
        auto* form = new T(std::forward<Args>(args)...);
        adopt(form);
        return form;
    }
    void adopt(QWidget* form);
    // Deletes a form now (closing it first) if it is still alive.
    void freeForm(QWidget* form);
    int formCount() const;

    // The hidden main window that parents modal screens; created once.
    QWidget* mainWindow() const { return mainWindow_.get(); }
    bool hasMainWindow() const { return mainWindow_ != nullptr; }
    void createMainWindow();

    void processMessages();

    // Reports an error that escaped a handler: the installed handler, or the
    // platform's default error box when none is installed.
    void handleException(const std::exception& error);
    void setExceptionHandler(ExceptionHandler handler) { handler_ = std::move(handler); }
    // Runs work on behalf of the handler while it reports an error (a screen
    // it shows modally): errors reported inside work reach the handler again,
    // as any error does, instead of the default box. Only the reporting of
    // the handler's own dialog must never be entered twice; the handler
    // calls this for what it shows besides.
    void reportNested(const std::function<void()>& work);
    bool hasExceptionHandler() const { return bool(handler_); }

private:
    Application() = default;
    ~Application();
    void showDefaultBox(const std::exception& error);

    std::unique_ptr<QWidget> mainWindow_;
    std::vector<QPointer<QWidget>> forms_;
    ExceptionHandler handler_;
    bool handling_ = false;
};

}   // namespace ui
