/*
 * Checks which addresses Application passes on, what it logs when it does not, and how quitting is
 * requested. AppFixture replaces the opener with a recorder, so a test reads opened and log after
 * a call and no browser starts. The launcher test keeps the real opener and puts its own xdg-open
 * first in PATH, and the last test reaches Application through a headless GameHost.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/app/Application.h"
#include "game/GameHost.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

struct AppFixture : ::testing::Test {
    std::vector<std::string> log;
    std::vector<std::string> opened;
    // Both vectors are declared before app because its callbacks write to them; they are built
    // first and destroyed last.
    Application app{[this](const std::string& line) { log.push_back(line); }};
    AppFixture() {
        app.SetUrlOpener([this](const std::string& url) {
            opened.push_back(url);
            return true;
        });
    }
};

struct UrlCase {
    const char* url;
    bool openable;
};

class ApplicationUrls : public AppFixture, public ::testing::WithParamInterface<UrlCase> {};

TEST_P(ApplicationUrls, OnlyWebAddressesReachTheBrowser) {
    const UrlCase& c = GetParam();
    EXPECT_EQ(app.OpenURL(c.url), c.openable);
    if (c.openable) {
        ASSERT_EQ(opened.size(), 1u);
        EXPECT_EQ(opened[0], c.url);
        EXPECT_TRUE(log.empty());
    } else {
        EXPECT_TRUE(opened.empty());
        ASSERT_EQ(log.size(), 1u);
        EXPECT_NE(log[0].find("OpenURL refused"), std::string::npos) << log[0];
    }
}

// Capitals in the scheme and shell characters such as $(id) pass; an empty host, a blank, a
// newline or a character in front of the scheme is refused.
INSTANTIATE_TEST_SUITE_P(Cases, ApplicationUrls,
                         ::testing::Values(UrlCase{"https://www.facebook.com/somepage", true},
                                           UrlCase{"http://example.com/privacy?lang=en&x=$(id)", true},
                                           UrlCase{"HTTPS://EXAMPLE.COM", true}, UrlCase{"file:///etc/passwd", false},
                                           UrlCase{"javascript:alert(1)", false}, UrlCase{"ftp://example.com", false},
                                           UrlCase{"https://", false}, UrlCase{"https:///path", false},
                                           UrlCase{"https://example.com/a b", false},
                                           UrlCase{"https://example.com/\n--help", false}, UrlCase{"", false},
                                           UrlCase{"-https://example.com", false}));

TEST_F(AppFixture, AFailingLauncherIsLoggedAndReported) {
    // Replaces the fixture's opener. A false from it is logged as failed, while an address that
    // never reaches the opener is logged as refused.
    app.SetUrlOpener([](const std::string&) { return false; });
    EXPECT_FALSE(app.OpenURL("https://example.com"));
    ASSERT_EQ(log.size(), 1u);
    EXPECT_NE(log[0].find("OpenURL failed"), std::string::npos);
}

TEST_F(AppFixture, QuitIsARequestTheFrameLoopReads) {
    EXPECT_FALSE(app.quitRequested());
    app.Quit();
    EXPECT_TRUE(app.quitRequested());
}

TEST(ApplicationPlatform, ThisBuildKnowsItsPlatform) {
    EXPECT_EQ(Application::PlatformName(Application::platform()), "Linux");
    EXPECT_FALSE(Application::IsMobile(Application::platform()));
    EXPECT_TRUE(Application::IsMobile(Platform::Android));
}

// The real launcher runs `xdg-open` from PATH with the address as its one argument. A stand-in
// xdg-open writes what it received into a pipe, which the test reads (blocking, no sleeps).
TEST(ApplicationLauncher, HandsTheAddressToXdgOpenAsOneArgumentWithoutAShell) {
    const fs::path dir = fs::path(::testing::TempDir()) / ("arpg-fake-xdg-open-" + std::to_string(getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    const fs::path pipe = dir / "received";
    ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
    {
        // The inner scope closes the script before it is run: Linux refuses to execute a file
        // still open for writing, and the text might not be flushed.
        std::ofstream script(dir / "xdg-open");
        script << "#!/bin/sh\nprintf '%s|%s' \"$#\" \"$1\" > '" << pipe.string() << "'\n";
    }
    fs::permissions(dir / "xdg-open", fs::perms::owner_all);
    const std::string savedPath = std::getenv("PATH") ? std::getenv("PATH") : "";
    setenv("PATH", (dir.string() + ":" + savedPath).c_str(), 1);

    std::vector<std::string> log;
    Application app([&log](const std::string& line) { log.push_back(line); });
    // ${IFS} would give a shell a blank without a literal space in the address, which OpenURL
    // refuses.
    const std::string url = "https://example.com/p?a=1&b=$(touch${IFS}injected);c'\"`id`";
    const bool started = app.OpenURL(url);
    // Restored ahead of the assertion, so a failure cannot leave later tests with the changed
    // PATH.
    setenv("PATH", savedPath.c_str(), 1);
    ASSERT_TRUE(started) << (log.empty() ? "" : log[0]);

    // Opening a FIFO blocks until the script opens its end, and the read ends when the script
    // closes it. Without the assertion above, a launch that failed would hang here.
    std::ifstream received(pipe);
    std::stringstream text;
    text << received.rdbuf();
    EXPECT_EQ(text.str(), "1|" + url);
    // A shell would have expanded the $(touch...) part and left this file in the working
    // directory.
    EXPECT_FALSE(fs::exists("injected"));
    fs::remove_all(dir);
}

TEST(ApplicationInGameHost, AHeadlessGameLogsAddressesAndStopsRunningOnQuit) {
    game::HostOptions options;
    options.contentDir = ARPG_CONTENT_DIR;
    options.echoLog = false;
    game::GameHost host(options);
    Application* app = host.world().Get<Application>();
    ASSERT_NE(app, nullptr);
    EXPECT_TRUE(app->OpenURL("https://example.com/privacy"));
    EXPECT_TRUE(
        host.world().log().Contains("OpenURL (no browser in a headless run): "
                                    "https://example.com/privacy"));
    EXPECT_TRUE(host.running());
    app->Quit();
    EXPECT_FALSE(host.running());
}

}  // namespace
}  // namespace engine
