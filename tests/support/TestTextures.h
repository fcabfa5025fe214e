#pragma once
// A tiny white picture asset for tests that draw icons and check them by name in the GUI record.

#include <memory>
#include <string>

#include "engine/core/Assets.h"
#include "engine/render/Texture.h"

namespace testing_support {

inline engine::Asset<engine::Texture> MakeIcon(const std::string& name) {
    engine::Image image;
    image.width = image.height = 2;
    image.pixels.assign(16, 255);
    return engine::Asset<engine::Texture>(std::make_shared<engine::Texture>(std::move(image)), name);
}

}  // namespace testing_support
