/*
 * Pairs two transitions around one flag: entering saves the world's time scale and zeroes it, and
 * leaving puts the saved value back.
 */
#include "engine/app/Lifecycle.h"

#include "engine/render/Graphics.h"
#include "engine/scene/World.h"
#include "engine/store/Settings.h"

namespace engine {

void Lifecycle::EnterBackground() {
    // A repeated call would save the already zeroed scale, and the game would stay frozen after
    // coming back.
    if (inBackground_) return;
    inBackground_ = true;
    timeScale_ = world_.time().timeScale;
    world_.time().timeScale = 0;
    if (Settings* settings = world_.Get<Settings>(); settings && settings->store().HasPendingChanges()) {
        const StoreCommitResult r = settings->store().Commit();
        if (!r.ok) world_.log().Error(r.message);
    }
    if (Graphics* graphics = world_.Get<Graphics>()) graphics->Suspend();
    world_.log().Info("In the background: paused, saved, GL released");
}

void Lifecycle::EnterForeground() {
    if (!inBackground_) return;
    inBackground_ = false;
    if (Graphics* graphics = world_.Get<Graphics>()) graphics->Resume();
    world_.time().timeScale = timeScale_;
    world_.log().Info("Back in the foreground");
}

}  // namespace engine
