#pragma once
// Every handler that a widget, menu or timer calls runs through guard(): no
// exception ever crosses Qt's event loop. The silent data::Abort is dropped;
// any other error goes to Application::handleException.
//
//   ui::connect(button, &QAbstractButton::clicked, this, [this] { B_NovoClick(); });

#include <QObject>
#include <exception>
#include <functional>
#include <utility>

namespace ui {

// Runs work; returns true when it finished without an error.
bool guard(const std::function<void()>& work);

template <typename Sender, typename Signal, typename Work>
QMetaObject::Connection connect(Sender* sender, Signal signal, const QObject* context, Work work)
{
    return QObject::connect(sender, signal, context, [w = std::move(work)](auto&&...) { guard(w); });
}

}   // namespace ui
