/*
 * Replaces and reads whole files, and moves unparsable ones out of the way. Write sends the bytes
 * to a sibling file, flushes it to disk, renames it over the target and then flushes the folder;
 * that order is what keeps a half-written file from ever carrying the target's name. Its failures
 * leave through Fail, which fills the caller's text and tells the one process-wide listener. Read
 * and SetAside bypass that listener; SetAside reports through Fault instead.
 */
#include "engine/os/DataFile.h"

#include <atomic>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>

#include <fcntl.h>
#include <fmt/format.h>
#include <unistd.h>

#include "engine/base/Fault.h"

namespace Engine::DataFile {
namespace {

namespace fs = std::filesystem;

// Atomic because a write may fail on one thread while another changes the listener. Fail loads it
// once, so the pointer it tests is the pointer it calls.
std::atomic<FailureListener> s_failureListener{nullptr};

bool Fail(std::string* error, int errorNumber, std::string_view file) {
    if (error) {
        *error = fmt::format("{}: {}", file, std::strerror(errorNumber));
    }
    if (FailureListener listener = s_failureListener.load()) {
        listener(errorNumber);
    }
    return false;
}

// write() may take fewer bytes than offered, so the accepted part is cut off and the rest offered
// again: of 10 bytes with 4 taken, the next call gets the last 6. A signal that interrupts the
// call only repeats it. Empty input succeeds without a call.
bool WriteAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        ssize_t written = ::write(fd, bytes.data(), bytes.size());
        if (written < 0) {
            if (errno == EINTR) {
                continue;
            }
            return false;
        }
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
}

// The rename is a change to the folder, so the folder needs its own fsync for the new name to
// survive a power loss. A bare file name has an empty parent, which means the current folder.
// Failures here are ignored, since the new file is already in place.
void SyncFolder(const fs::path& folder) {
    int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

}  // namespace

std::optional<std::string> Read(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        return std::nullopt;
    }
    std::string text((std::istreambuf_iterator<char>(file)), {});
    if (file.bad()) {
        return std::nullopt;
    }
    return text;
}

bool Write(const std::string& path, std::string_view bytes, std::string* error) {
    fs::path target(path);
    std::error_code code;
    if (target.has_parent_path()) {
        // The error code only keeps this from throwing; a folder that could not be made shows up
        // as the failure of open() below.
        fs::create_directories(target.parent_path(), code);
    }
    // Being in the target's own folder keeps both names on one file system, which rename() needs
    // to replace the target in one step.
    std::string temporary = path + ".writing";
    int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        return Fail(error, errno, temporary);
    }
    bool written = WriteAll(fd, bytes) && ::fsync(fd) == 0;
    // Saved at once, because close() and unlink() may overwrite errno before Fail reads it.
    int savedErrno = errno;
    ::close(fd);
    if (!written) {
        ::unlink(temporary.c_str());
        return Fail(error, savedErrno, temporary);
    }
    if (::rename(temporary.c_str(), path.c_str()) != 0) {
        savedErrno = errno;
        ::unlink(temporary.c_str());
        return Fail(error, savedErrno, path);
    }
    SyncFolder(target.parent_path());
    return true;
}

void SetFailureListener(FailureListener listener) {
    s_failureListener.store(listener);
}

std::string SetAside(const std::string& path, std::string_view why) {
    std::string aside = path + ".unreadable";
    std::error_code code;
    // Earlier copies are kept: when "a.unreadable" exists the loop tries "a.unreadable-1", then
    // "a.unreadable-2", until a name is free.
    for (int n = 1; fs::exists(aside, code); ++n) {
        aside = fmt::format("{}.unreadable-{}", path, n);
    }
    fs::rename(path, aside, code);
    if (code) {
        Fault::Report(path,
                      fmt::format("cannot be read ({}) and cannot be set aside: {}", why, code.message()));
        return "";
    }
    Fault::Report(path, fmt::format("cannot be read ({}); kept as {}", why, aside));
    return aside;
}

}  // namespace Engine::DataFile
