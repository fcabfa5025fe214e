#pragma once
// OpenLinks: two menu-button actions that open the maker's social-network page and the
// privacy-policy page in the system browser. The addresses are build settings
// (content/build_settings.json); they go through the application's checked OpenURL only.

#include "engine/scene/Component.h"

namespace game {

class OpenLinks : public engine::Component {
public:
    void FBook();
    void PrivacyPolicy();

    static void Describe(engine::TypeBuilder<OpenLinks>& t);

private:
    void Open(const std::string& url);
};

}  // namespace game
