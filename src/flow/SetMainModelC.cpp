/*
 * Overwrites the StatusC's mainModel during Start; an object without a StatusC is left alone.
 */
#include "flow/SetMainModelC.h"

#include "engine/scene/GameObject.h"
#include "status/StatusC.h"

namespace game {

void SetMainModelC::Start() {
    if (auto* status = gameObject().GetComponent<StatusC>()) status->mainModel = mainModel;
}

}  // namespace game
