#pragma once
// Movement reaching up into combat: the layer check must refuse it.
#include "combat/AttackTriggerC.h"
#include "status/StatusC.h"
