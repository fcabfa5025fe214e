#pragma once
// The engine's core reaching up into its scene folder: the layer check must refuse it.
#include "engine/core/Log.h"
#include "engine/scene/Component.h"
