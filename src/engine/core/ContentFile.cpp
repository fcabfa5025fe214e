/*
 * Turns files and JSON into values, reporting trouble as text or an empty result. ReadContentFile
 * opens first and then checks type and size on the open descriptor, before it reads in chunks. The
 * JSON helpers work on text or values already in memory and do not touch the file system.
 */
#include "engine/core/ContentFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <limits>
#include <system_error>

namespace engine {
namespace {

std::string OpenErrorText(int error) {
    switch (error) {
        case ENOENT:
            return "no such file";
        case EACCES:
        case EPERM:
            return "not readable";
        case ELOOP:
            return "a loop of symbolic links";
        case ENAMETOOLONG:
            return "the path or one of its names is too long";
        case ENOTDIR:
            return "a part of the path is not a folder";
        default:
            return std::generic_category().message(error);
    }
}

std::string TypeErrorText(mode_t mode) {
    if (S_ISDIR(mode)) return "a folder, not a file";
    if (S_ISCHR(mode) || S_ISBLK(mode)) return "a device, not a file";
    if (S_ISFIFO(mode) || S_ISSOCK(mode)) return "a pipe or socket, not a file";
    return "not a regular file";
}

// Closes the descriptor on every way out of ReadContentFile. Copying is barred because two handles
// would close the same descriptor twice.
class FileHandle {
public:
    explicit FileHandle(int fd) : fd_(fd) {}
    ~FileHandle() {
        if (fd_ >= 0) ::close(fd_);
    }
    FileHandle(const FileHandle&) = delete;
    FileHandle& operator=(const FileHandle&) = delete;
    int get() const { return fd_; }

private:
    int fd_;
};

}  // namespace

bool ReadContentFile(const std::filesystem::path& file, std::string& text, std::string& error, std::size_t limit) {
    auto fail = [&](const std::string& why) {
        error = file.string() + ": cannot be read (" + why + ")";
        return false;
    };
    // Non-blocking, so a pipe put where a file should be cannot hang the game before the type check.
    const FileHandle fd(::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY));
    if (fd.get() < 0) return fail(OpenErrorText(errno));
    // Asks about the descriptor, not the path, so the answer holds for the file being read even if
    // the path is replaced meanwhile.
    struct stat info {};
    if (::fstat(fd.get(), &info) != 0) return fail(OpenErrorText(errno));
    if (!S_ISREG(info.st_mode)) return fail(TypeErrorText(info.st_mode));
    // Shifting by 20 turns bytes into MiB: 67108864 becomes 64.
    const std::string tooLarge = "larger than the " + std::to_string(limit >> 20) + " MiB a content file may hold";
    // Checked before the reserve below, so an oversized file does not cost its size in memory.
    if (static_cast<std::uintmax_t>(info.st_size) > limit) return fail(tooLarge);

    // Earlier failures leave the caller's text as it was; a failure from here on may leave part of
    // the file in it.
    text.clear();
    text.reserve(static_cast<std::size_t>(info.st_size));
    char buffer[1 << 16];
    for (;;) {
        const ssize_t n = ::read(fd.get(), buffer, sizeof buffer);
        // A signal interrupted the read before any data came, so it is simply tried again.
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return fail(OpenErrorText(errno));
        // Zero bytes mark the end of the file, which may come sooner or later than the size fstat
        // gave.
        if (n == 0) break;
        // The file may grow while it is read; the limit holds for what is read, not what stat said.
        if (text.size() + static_cast<std::size_t>(n) > limit) return fail(tooLarge);
        text.append(buffer, static_cast<std::size_t>(n));
    }
    return true;
}

std::optional<std::string> ParseJson(std::string_view text, nlohmann::json& out) {
    try {
        // The assignment happens after parsing succeeds, so bad text leaves the old value in
        // place.
        out = nlohmann::json::parse(text);
        return std::nullopt;
    } catch (const nlohmann::json::exception& e) {
        // "[json.exception.parse_error.101] parse error at ..." reads better without the bracket.
        std::string reason = e.what();
        // Searching backwards from position 0 can match just at the start, so a reason without the
        // prefix stays whole.
        if (auto close = reason.find("] "); reason.rfind("[json.exception", 0) == 0 && close != std::string::npos)
            reason = reason.substr(close + 2);
        return reason;
    }
}

std::string JsonText(const nlohmann::json& json) {
    return json.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

std::optional<float> FloatOf(const nlohmann::json& number) {
    if (!number.is_number()) return std::nullopt;
    const double v = number.get<double>();
    // Written as a negated "within range" so that NaN, which fails every comparison, is refused
    // too. A value of 1e39 or -1e39 is refused as well.
    if (!(std::fabs(v) <= std::numeric_limits<float>::max())) return std::nullopt;
    return static_cast<float>(v);
}

}  // namespace engine
