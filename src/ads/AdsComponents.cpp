/*
 * Puts Fb_AdManager and OpenLinks into the component registry that the caller passes in.
 */
#include "ads/AdsComponents.h"

#include "ads/Fb_AdManager.h"
#include "ads/OpenLinks.h"
#include "engine/scene/ComponentRegistry.h"

namespace game {

void RegisterAdsComponents(engine::ComponentRegistry& registry) {
    registry.Register<Fb_AdManager>();
    registry.Register<OpenLinks>();
}

}  // namespace game
