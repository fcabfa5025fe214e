#pragma once
// A platform header outside the engine: the layer check must refuse it.
#include <SDL.h>
#include <vector>
