/*
 * Provides the build's platform, a writable folder, a quit flag and the opening of web addresses.
 * OpenURL checks an address and passes it to opener_, which starts out as SpawnXdgOpen and can be
 * replaced. A spawned launcher is a child process whose pid stays in launchers_ until
 * ReapLaunchers collects it; that happens before each spawn, at frame end and on destruction.
 */
#include "engine/app/Application.h"

#include <SDL.h>
#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "engine/store/SettingsStore.h"

#if defined(__APPLE__)
#include <TargetConditionals.h>
#endif

extern char** environ;

namespace engine {
namespace {

// Only `text` is folded to lower case, and only its ASCII letters, so `prefix` must be given in
// lower case.
bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size()) return false;
    for (std::size_t i = 0; i < prefix.size(); ++i) {
        char c = text[i];
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        if (c != prefix[i]) return false;
    }
    return true;
}

}  // namespace

// The default opener captures `this`, so it depends on the object staying where it is; copying is
// deleted.
Application::Application(LogFn log)
    : log_(std::move(log)), opener_([this](const std::string& url) { return SpawnXdgOpen(url); }) {}

Application::~Application() {
    ReapLaunchers();
}

// Android is tested before Linux because Android toolchains define __linux__ as well.
Platform Application::platform() {
#if defined(__ANDROID__)
    return Platform::Android;
#elif defined(__APPLE__)
#if TARGET_OS_IPHONE
    return Platform::IOS;
#else
    return Platform::MacOS;
#endif
#elif defined(_WIN32)
    return Platform::Windows;
#elif defined(__linux__)
    return Platform::Linux;
#else
    return Platform::Other;
#endif
}

std::string_view Application::PlatformName(Platform platform) {
    switch (platform) {
        case Platform::Linux:
            return "Linux";
        case Platform::Windows:
            return "Windows";
        case Platform::MacOS:
            return "MacOS";
        case Platform::Android:
            return "Android";
        case Platform::IOS:
            return "IOS";
        case Platform::Other:
            break;
    }
    return "Other";
}

std::filesystem::path Application::WritableFolder() {
    char* path = SDL_GetPrefPath("", "arpg");
    if (!path) return DefaultDataDir();
    std::filesystem::path folder(path);
    // SDL allocated the string, so SDL has to free it, after the path has taken its copy.
    SDL_free(path);
    return folder;
}

void Application::Quit() {
    quitRequested_ = true;
}

bool Application::IsOpenableUrl(std::string_view url) {
    std::size_t schemeLength = 0;
    if (StartsWithNoCase(url, "http://")) {
        schemeLength = 7;
    } else if (StartsWithNoCase(url, "https://")) {
        schemeLength = 8;
    } else {
        return false;
    }
    if (url.size() == schemeLength || url[schemeLength] == '/') return false;  // no host
    // A web address never holds spaces or control characters; refusing them keeps odd text
    // from reaching the launcher.
    return std::none_of(url.begin(), url.end(), [](char c) {
        // With a signed char, UTF-8 bytes from 0x80 up would be negative and count as control
        // characters.
        auto u = static_cast<unsigned char>(c);
        return u <= 0x20 || u == 0x7f;
    });
}

bool Application::OpenURL(std::string_view url) {
    std::string address(url);
    if (!IsOpenableUrl(address)) {
        if (log_) log_("OpenURL refused (only http and https addresses): " + address);
        return false;
    }
    if (!opener_(address)) {
        if (log_) log_("OpenURL failed to start the browser for " + address);
        return false;
    }
    return true;
}

bool Application::SpawnXdgOpen(const std::string& url) {
    ReapLaunchers();
    // The address is one argument of xdg-open; no shell ever parses it.
    char program[] = "xdg-open";
    // argv wants writable characters, hence the copy of the const address.
    std::string argument = url;
    char* argv[] = {program, argument.data(), nullptr};
    pid_t pid = 0;
    // posix_spawnp searches PATH and returns the error code itself. Zero means the process was
    // created, not that a page opened.
    int error = posix_spawnp(&pid, program, nullptr, nullptr, argv, environ);
    if (error != 0) {
        if (log_) log_(std::string("OpenURL: cannot run xdg-open: ") + std::strerror(error));
        return false;
    }
    launchers_.push_back(pid);
    return true;
}

void Application::ReapLaunchers() {
    std::erase_if(launchers_, [](pid_t pid) {
        int status = 0;
        pid_t done = waitpid(pid, &status, WNOHANG);
        // A result of 0 means still running, so the pid is kept for a later call. ECHILD means
        // there is no such child left to wait for, so keeping the pid would be pointless.
        return done == pid || (done < 0 && errno == ECHILD);
    });
}

}  // namespace engine
