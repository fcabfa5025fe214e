#include "ads/OpenLinks.h"

#include "ads/AdBuildSettings.h"
#include "engine/app/Application.h"
#include "engine/scene/World.h"

namespace game {

void OpenLinks::Describe(engine::TypeBuilder<OpenLinks>& t) {
    t.Method("FBook", &OpenLinks::FBook).Method("PrivacyPolicy", &OpenLinks::PrivacyPolicy);
}

void OpenLinks::FBook() {
    Open(AdBuildSettings::Of(world()).socialPageUrl);
}

void OpenLinks::PrivacyPolicy() {
    Open(AdBuildSettings::Of(world()).privacyPolicyUrl);
}

void OpenLinks::Open(const std::string& url) {
    // OpenURL refuses (and logs) anything that is not a plain web address.
    if (auto* app = world().Get<engine::Application>()) app->OpenURL(url);
}

}  // namespace game
