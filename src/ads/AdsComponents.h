#pragma once
// Registration of the advert and link components.

namespace engine {
class ComponentRegistry;
}

namespace game {

void RegisterAdsComponents(engine::ComponentRegistry& registry);

}  // namespace game
