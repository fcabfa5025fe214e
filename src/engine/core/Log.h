#pragma once
// The console log: diagnostic lines for developers and tests, never shown to the player.

#include <cstddef>
#include <deque>
#include <string>
#include <string_view>

namespace engine {

enum class LogLevel { Info, Warning, Error };

struct LogLine {
    LogLevel level;
    std::string text;
};

class Log {
public:
    /// Lines are kept in memory (the newest `capacity` of them) for tests and the script runner;
    /// with `echo` they also go to standard error as they are written.
    explicit Log(bool echo = false, std::size_t capacity = 10000);

    void Info(std::string_view text) { Write(LogLevel::Info, text); }
    void Warning(std::string_view text) { Write(LogLevel::Warning, text); }
    void Error(std::string_view text) { Write(LogLevel::Error, text); }
    void Write(LogLevel level, std::string_view text);

    /// True when some kept line contains `fragment`.
    bool Contains(std::string_view fragment) const;
    /// Number of kept lines that contain `fragment`.
    std::size_t Count(std::string_view fragment) const;
    const std::deque<LogLine>& Lines() const { return lines_; }
    void Clear() { lines_.clear(); }
    void SetEcho(bool echo) { echo_ = echo; }

private:
    std::deque<LogLine> lines_;
    std::size_t capacity_;
    bool echo_;
};

}  // namespace engine
