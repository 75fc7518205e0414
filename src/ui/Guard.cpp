#include "Guard.h"

#include "Application.h"
#include "data/Errors.h"

#include <stdexcept>

namespace ui {

bool guard(const std::function<void()>& work)
{
    try {
        work();
        return true;
    } catch (const data::Abort&) {
        // Silent: the screen has shown its own message.
    } catch (const std::exception& e) {
        Application::instance().handleException(e);
    } catch (...) {
        Application::instance().handleException(std::runtime_error("Erro desconhecido."));
    }
    return false;
}

}   // namespace ui
