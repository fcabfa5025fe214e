#pragma once
// Reading the game's data files (scenes, templates, scripts, assets, bindings) without ever
// trusting what the file system hands over: only regular files are read, up to a size limit, and
// every way a path can fail becomes one message naming the file.

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace engine {

/// Far above any real content file; a bigger one is a mistake (or /dev/zero behind a symlink).
inline constexpr std::size_t kMaxContentFileBytes = std::size_t{64} << 20;

/// Reads a whole regular file into `text`. On failure returns false with `error` set to
/// "<file>: cannot be read (<why>)", e.g. "no such file", "a folder, not a file",
/// "larger than the 64 MiB a content file may hold".
bool ReadContentFile(const std::filesystem::path& file, std::string& text, std::string& error,
                     std::size_t limit = kMaxContentFileBytes);

/// Parses JSON; on failure returns why (the JSON library's reason without its prefix), naming
/// a number out of range the same way as a syntax error. Never throws.
std::optional<std::string> ParseJson(std::string_view text, nlohmann::json& out);

/// Compact JSON for messages. Bytes that are not UTF-8 show as U+FFFD: the JSON library would
/// throw on them, and a message about bad data must not fail on the data.
std::string JsonText(const nlohmann::json& json);

/// A JSON number as a float, or nothing when it is not a number or lies past the float range
/// (where it would turn into an infinity).
std::optional<float> FloatOf(const nlohmann::json& number);

}  // namespace engine
