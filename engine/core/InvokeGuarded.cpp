/*
 * Turns a caught exception into text and builds the prefix that names the failed hook; InvokeHook
 * joins the two into one error line.
 */
#include "engine/core/InvokeGuarded.h"

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

namespace engine {

std::string ExceptionText(std::exception_ptr error) {
    if (!error)
        return "no exception";
    try {
        // Rethrowing is how the type behind an exception_ptr can be told apart.
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        return e.what();
    } catch (...) {
        return "unknown exception";
    }
}

std::string HookFailure(const Component& c, const char* hook) {
    return std::string("Exception in ") + c.GetTypeName() + "." + hook + " on '" +
           c.GetGameObject().GetName() + "': ";
}

}  // namespace engine
