/*
 * Keeps a bounded queue of lines, optionally echoed to standard error, and searches it by plain,
 * case-sensitive substring.
 */
#include "engine/core/Log.h"

#include <cstdio>

namespace engine {

Log::Log(bool echo, std::size_t capacity) : capacity_(capacity), echo_(echo) {}

void Log::Write(LogLevel level, std::string_view text) {
    if (echo_) {
        const char* prefix = level == LogLevel::Error ? "error: " : level == LogLevel::Warning ? "warning: " : "";
        // A string_view need not end in a null character, so the length is passed along.
        std::fprintf(stderr, "%s%.*s\n", prefix, static_cast<int>(text.size()), text.data());
    }
    if (lines_.size() == capacity_) lines_.pop_front();
    lines_.push_back({level, std::string(text)});
}

bool Log::Contains(std::string_view fragment) const {
    return Count(fragment) > 0;
}

std::size_t Log::Count(std::string_view fragment) const {
    std::size_t n = 0;
    // A line counts once, however often it holds the fragment.
    for (const LogLine& line : lines_)
        if (line.text.find(fragment) != std::string::npos) ++n;
    return n;
}

}  // namespace engine
