/*
 * Sends bytes either straight to standard output or to a temporary file beside the target, which
 * replaces the target by rename in the completing step. The first failure is kept as a text; it
 * stops later writes and the rename. A non-empty temporary name means a file is still pending, and
 * the destructor closes and removes it.
 */
#include "paper/output_file.hpp"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string_view>

#include "platform/files.hpp"

namespace lumo {

namespace {

// Reads errno, so it must be called right after the call that failed.
std::string said(const std::string& what, const std::string& path) {
    return what + " " + path + ": " + std::strerror(errno);
}

}  // namespace

OutputFile::OutputFile(const std::string& path) : path_(path) {
    if (path.empty()) {
        fd_ = STDOUT_FILENO;
        return;
    }
    temp_ = path + ".XXXXXX";
    fd_ = ::mkstemp(temp_.data());
    if (fd_ < 0) {
        problem_ = said("cannot write", path);
        temp_.clear();
        return;
    }
    // mkstemp makes the file private; a new tape is as readable as any new file.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    ::fchmod(fd_, 0666 & ~mask);
}

OutputFile::~OutputFile() {
    if (temp_.empty()) return;
    ::close(fd_);
    std::remove(temp_.c_str());
}

bool OutputFile::write(const void* bytes, std::size_t size) {
    if (!problem_.empty()) return false;
    if (write_all(fd_, std::string_view(static_cast<const char*>(bytes), size))) return true;
    problem_ = said("cannot write", path_.empty() ? "standard output" : path_);
    return false;
}

std::string OutputFile::complete() {
    if (!problem_.empty() || temp_.empty()) return problem_;
    const bool synced = ::fsync(fd_) == 0;
    if (!synced) problem_ = said("cannot write", path_);
    // The close runs even when the sync failed, but its error is recorded only if the sync
    // succeeded, so the first reason stands.
    if (::close(fd_) != 0 && synced) problem_ = said("cannot write", path_);
    fd_ = -1;
    if (problem_.empty() && std::rename(temp_.c_str(), path_.c_str()) != 0)
        problem_ = said("cannot put the tape in place at", path_);
    if (!problem_.empty()) std::remove(temp_.c_str());
    temp_.clear();
    return problem_;
}

}  // namespace lumo
