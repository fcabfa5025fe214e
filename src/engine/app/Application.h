#pragma once

// Application services: which platform the game runs on, asking the game to quit, and opening
// a web address in the system browser.

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include <sys/types.h>

#include "engine/core/Subsystem.h"

namespace engine {

enum class Platform { Linux, Windows, MacOS, Android, IOS, Other };

class Application : public Subsystem {
public:
    /// Where refusals and launch failures go (the world's log).
    using LogFn = std::function<void(const std::string&)>;
    /// Hands a checked address to the system; returns false when that failed. Tests and
    /// headless runs replace the default (xdg-open) so nothing is launched.
    using UrlOpener = std::function<bool(const std::string& url)>;

    explicit Application(LogFn log = {});
    ~Application() override;
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    /// The platform this build runs on, decided at compile time.
    static Platform platform();
    /// "Linux", "Windows", "MacOS", "Android", "IOS" or "Other".
    static std::string_view PlatformName(Platform platform);
    static bool IsMobile(Platform platform) { return platform == Platform::Android || platform == Platform::IOS; }

    /// The platform's writable folder for this app (SDL's pref path: the app's internal storage
    /// on Android, $XDG_DATA_HOME/arpg or ~/.local/share/arpg on Linux), made if missing; the
    /// settings store's default folder when that cannot be had.
    static std::filesystem::path WritableFolder();

    /// Whether the on-screen touch controls are shown: always on phones; on a desktop when asked
    /// (the `--touch-controls` flag or the player's setting), so the touch layout can be played
    /// and seen there.
    bool touchControls = IsMobile(platform());
    /// Shown whatever the player's setting says: on phones, and when the launch asked for them
    /// (the flag, a script that plays with touches).
    bool touchControlsRequired = IsMobile(platform());

    /// Asks the frame loop to stop after the current frame.
    void Quit();
    bool quitRequested() const { return quitRequested_; }

    /// Opens an http or https address in the system browser without a shell. Any other address
    /// (another scheme, no host, spaces or control characters) is refused with a log line.
    /// Does not wait for the browser; returns whether the address was handed over.
    bool OpenURL(std::string_view url);
    void SetUrlOpener(UrlOpener opener) { opener_ = std::move(opener); }

    /// Whether OpenURL would accept the address.
    static bool IsOpenableUrl(std::string_view url);

    /// Collects finished launcher processes (so none lingers as a zombie).
    void FrameEnd() override { ReapLaunchers(); }
    void ReapLaunchers();

private:
    bool SpawnXdgOpen(const std::string& url);

    LogFn log_;
    UrlOpener opener_;
    std::vector<pid_t> launchers_;
    bool quitRequested_ = false;
};

}  // namespace engine
