// SPDX-License-Identifier: GPL-3.0-or-later
#include "files/outputfile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <ctime>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

#include "files/ioerror.h"
#include "files/paths.h"

namespace ionetta {

namespace {

constexpr std::string_view cannotCreate = "Cannot create";
constexpr std::string_view cannotWrite = "Cannot write";
constexpr std::string_view cannotReplace = "Cannot replace";

// The kernel gives up on longer chains of links with the same error.
constexpr int maxLinkDepth = 40;
constexpr int maxNameAttempts = 100;
// The target's name in the temporary name is cut to this, so that a target whose
// name is as long as the system allows still gets a valid temporary name.
constexpr std::size_t temporaryNameStemLength = 64;

std::string folderOf(const std::string& path) {
    std::string folder = folderPart(path);
    return folder.empty() ? "." : folder;
}

std::string nameOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string readLink(const std::string& link, const std::string& shownPath) {
    std::vector<char> buffer(256);
    for (;;) {
        const ssize_t length = readlink(link.c_str(), buffer.data(), buffer.size());
        if (length < 0) {
            throw IoError(cannotCreate, shownPath, errno);
        }
        if (static_cast<std::size_t>(length) < buffer.size()) {
            return std::string(buffer.data(), static_cast<std::size_t>(length));
        }
        buffer.resize(buffer.size() * 2);
    }
}

// The path a chain of symbolic links ends at; the file there may not exist yet.
std::string followLinks(const std::string& path) {
    std::string at = path;
    for (int depth = 0; depth < maxLinkDepth; ++depth) {
        struct stat status;
        if (lstat(at.c_str(), &status) != 0) {
            if (errno == ENOENT) {
                return at;
            }
            throw IoError(cannotCreate, path, errno);
        }
        if (!S_ISLNK(status.st_mode)) {
            return at;
        }
        const std::string link = readLink(at, path);
        at = link.starts_with('/') ? link : joinPath(folderOf(at), link);
    }
    throw IoError(cannotCreate, path, ELOOP);
}

// Hidden, next to the target, and different for every attempt.
std::string temporaryPath(const std::string& target, int attempt) {
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    const unsigned long long mix =
        (static_cast<unsigned long long>(getpid()) << 32) ^
        static_cast<unsigned long long>(now.tv_nsec) ^
        (static_cast<unsigned long long>(attempt) * 0x9E3779B97F4A7C15ULL);
    char suffix[24];
    std::snprintf(suffix, sizeof suffix, ".%08llx.tmp", mix & 0xFFFFFFFFULL);
    const std::string stem = nameOf(target).substr(0, temporaryNameStemLength);
    return joinPath(folderOf(target), "." + stem + suffix);
}

// Errors by which a file system or an older kernel says it has no unnamed files.
bool refusesUnnamedFiles(int error) {
    return error == EOPNOTSUPP || error == EISDIR;
}

// The file is already in place when this runs, so a failure only means that a
// crash right now could lose the new name; it is not reported.
void syncFolder(const std::string& folder) {
    const int descriptor = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (descriptor >= 0) {
        fsync(descriptor);
        close(descriptor);
    }
}

}  // namespace

OutputFile::OutputFile(const std::string& path) : m_name(path) {
    if (path.empty()) {
        throw IoError(cannotCreate, path, ENOENT);
    }
    struct stat existing;
    const bool exists = stat(path.c_str(), &existing) == 0;
    if (!exists && errno != ENOENT) {
        throw IoError(cannotCreate, path, errno);
    }
    if (exists && S_ISDIR(existing.st_mode)) {
        throw IoError(cannotCreate, path, EISDIR);
    }
    if (exists && !S_ISREG(existing.st_mode)) {
        openInPlace();
        return;
    }
    createBeside(followLinks(path));
    if (exists) {
        // Keep the owner where the system allows it (only root may give a file
        // away), and the permission bits always.
        [[maybe_unused]] const int ignored = fchown(m_descriptor, existing.st_uid, existing.st_gid);
        if (fchmod(m_descriptor, existing.st_mode & 07777) != 0) {
            const int error = errno;
            closeDescriptor();
            discardTemporary();
            throw IoError(cannotCreate, path, error);
        }
        m_replacedFile = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY);
    }
}

OutputFile::OutputFile(int descriptor, std::string name)
    : m_name(std::move(name)), m_descriptor(descriptor), m_ownsDescriptor(false) {}

OutputFile::~OutputFile() {
    closeDescriptor();
    discardTemporary();
}

// Mode 0666 makes the new file exactly as an ordinary create would, under the
// user's umask and the folder's default permissions. The unnamed file is made
// linkable (no O_EXCL), since commit() gives it a name.
void OutputFile::createBeside(const std::string& target) {
    m_target = target;
    m_descriptor = open(folderOf(target).c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
    if (m_descriptor >= 0) {
        m_unnamed = true;
        return;
    }
    if (!refusesUnnamedFiles(errno)) {
        throw IoError(cannotCreate, m_name, errno);
    }
    createNamedBeside(target);
}

void OutputFile::createNamedBeside(const std::string& target) {
    for (int attempt = 0;; ++attempt) {
        std::string temporary = temporaryPath(target, attempt);
        const int descriptor =
            open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY, 0666);
        if (descriptor >= 0) {
            m_descriptor = descriptor;
            keepTemporary(std::move(temporary));
            return;
        }
        if (errno != EEXIST || attempt == maxNameAttempts) {
            throw IoError(cannotCreate, m_name, errno);
        }
    }
}

// A name in the target's folder for the complete unnamed file, so that rename()
// can put it over the target in one step. /proc names the open file without any
// privilege; AT_EMPTY_PATH does the same where /proc is missing but needs one.
void OutputFile::nameUnnamedFile() {
    const std::string openFile = "/proc/self/fd/" + std::to_string(m_descriptor);
    for (int attempt = 0;; ++attempt) {
        std::string temporary = temporaryPath(m_target, attempt);
        int linked =
            linkat(AT_FDCWD, openFile.c_str(), AT_FDCWD, temporary.c_str(), AT_SYMLINK_FOLLOW);
        if (linked != 0 && errno == ENOENT) {
            linked = linkat(m_descriptor, "", AT_FDCWD, temporary.c_str(), AT_EMPTY_PATH);
        }
        if (linked == 0) {
            keepTemporary(std::move(temporary));
            m_unnamed = false;
            return;
        }
        if (errno != EEXIST || attempt == maxNameAttempts) {
            throw IoError(cannotReplace, m_name, errno);
        }
    }
}

void OutputFile::keepTemporary(std::string path) {
    m_temporary = std::move(path);
    m_temporaryRemoval.emplace(m_temporary);
}

void OutputFile::discardTemporary() noexcept {
    if (!m_temporary.empty()) {
        unlink(m_temporary.c_str());
        m_temporary.clear();
    }
    m_temporaryRemoval.reset();
}

// A pipe without a reader would hold the open forever, so it opens without
// waiting (and fails at once); writes then wait as usual.
void OutputFile::openInPlace() {
    m_descriptor = open(m_name.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (m_descriptor < 0) {
        throw IoError(cannotCreate, m_name, errno);
    }
    const int flags = fcntl(m_descriptor, F_GETFL);
    if (flags < 0 || fcntl(m_descriptor, F_SETFL, flags & ~O_NONBLOCK) != 0) {
        const int error = errno;
        closeDescriptor();
        throw IoError(cannotCreate, m_name, error);
    }
}

void OutputFile::write(std::string_view bytes) {
    if (m_writer) {
        ByteBuffer copy;
        copy.append(bytes);
        handOver(copy);
        return;
    }
    writeHere(bytes);
}

void OutputFile::writeHere(std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t written = ::write(m_descriptor, bytes.data(), bytes.size());
        if (written < 0 && errno == EINTR) {
            continue;
        }
        if (written <= 0) {
            throw IoError(cannotWrite, m_name, written < 0 ? errno : ENOSPC);
        }
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
}

// A new file is flushed to the disk before it is named; a large one goes there
// every few megabytes from the writer's thread, while the rest is still being
// formed. Where no thread can be started (WebAssembly without threads), the caller
// writes the bytes itself and the flush before the name does it all.
void OutputFile::handOver(ByteBuffer& bytes) {
    if (!m_writer && !m_noWriterThread) {
        try {
            m_writer.emplace(m_descriptor, replacesTarget(), m_replacedFile);
            m_replacedFile = -1;
        } catch (const std::system_error&) {
            m_noWriterThread = true;
        }
    }
    if (!m_writer) {
        writeHere(bytes.view());
        bytes.clear();
        return;
    }
    if (const int failure = m_writer->hand(bytes); failure != 0) {
        throw IoError(cannotWrite, m_name, failure);
    }
}

void OutputFile::finishWriting() {
    if (m_writer) {
        const int failure = m_writer->finish();
        m_writer.reset();
        if (failure != 0) {
            throw IoError(cannotWrite, m_name, failure);
        }
    }
}

void OutputFile::commit() {
    finishWriting();
    if (m_replacedFile >= 0) {
        close(std::exchange(m_replacedFile, -1));
    }
    if (m_descriptor < 0 || !m_ownsDescriptor) {
        return;
    }
    const bool replacesTarget = this->replacesTarget();
    if (replacesTarget && fsync(m_descriptor) != 0) {
        throw IoError(cannotWrite, m_name, errno);
    }
    if (m_unnamed) {
        nameUnnamedFile();
    }
    // close() may report a failed write that the system had deferred.
    if (close(std::exchange(m_descriptor, -1)) != 0) {
        throw IoError(cannotWrite, m_name, errno);
    }
    if (!replacesTarget) {
        return;
    }
    if (rename(m_temporary.c_str(), m_target.c_str()) != 0) {
        throw IoError(cannotReplace, m_name, errno);
    }
    m_temporary.clear();
    m_temporaryRemoval.reset();
    syncFolder(folderOf(m_target));
}

void OutputFile::closeDescriptor() noexcept {
    m_writer.reset();
    if (m_replacedFile >= 0) {
        close(std::exchange(m_replacedFile, -1));
    }
    if (m_descriptor >= 0 && m_ownsDescriptor) {
        close(m_descriptor);
    }
    m_descriptor = -1;
}

}  // namespace ionetta
