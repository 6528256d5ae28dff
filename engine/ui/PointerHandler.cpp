/*
 * Runs a scene-bound method by name and reports a broken binding.
 */
#include "engine/ui/PointerHandler.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace eng {

bool UiCall::call(std::string_view argument) const {
  Component* c = target.get();
  if (!c) {
    Log::errorOnce("ui-call-target:" + method, "UI handler '" + method + "' has no target object");
    return false;
  }
  if (!c->callMethod(method, argument)) {
    // The object's name is part of the key, so the same bad method on a differently named object
    // is reported as well.
    Log::errorOnce("ui-call-method:" + c->gameObject().name() + ":" + method,
                   "UI handler '" + method + "' is not a method of a component on '" + c->gameObject().name() + "'");
    return false;
  }
  return true;
}

}  // namespace eng
