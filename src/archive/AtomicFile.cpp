#include "archive/AtomicFile.h"

#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "archive/AlbumError.h"

namespace pagora {
namespace {

// The process's umask, read without changing it: setting and resetting it
// would give files that other threads create meanwhile the wrong mode.
mode_t ReadUmask() {
    if (FILE* status = std::fopen("/proc/self/status", "re")) {
        char line[256];
        unsigned mask = 0;
        bool found = false;
        while (!found && std::fgets(line, sizeof line, status))
            found = std::sscanf(line, "Umask: %o", &mask) == 1;
        std::fclose(status);
        if (found)
            return static_cast<mode_t>(mask);
    }
    // Without /proc: at static initialisation no other thread runs yet.
    mode_t mask = ::umask(0);
    ::umask(mask);
    return mask;
}

const mode_t kStartUmask = ReadUmask();

}  // namespace

mode_t StartUmask() {
    return kStartUmask;
}

AtomicFile::AtomicFile(std::string path) : path_(std::move(path)) {
    std::string pattern = path_ + ".tmp-XXXXXX";
    int fd = ::mkostemp(pattern.data(), O_CLOEXEC);
    if (fd < 0)
        throw AlbumError(path_ + ": cannot create: " + std::strerror(errno));
    // mkstemp makes 0600; a finished file gets the usual umask-governed mode.
    ::fchmod(fd, 0666 & ~kStartUmask);
    tempPath_ = pattern;
    stream_ = std::make_unique<FileStream>(fd, path_);
}

AtomicFile::~AtomicFile() {
    if (!committed_) {
        stream_.reset();
        ::unlink(tempPath_.c_str());
    }
}

void AtomicFile::Commit() {
    stream_->Close();
    if (::rename(tempPath_.c_str(), path_.c_str()) != 0)
        throw AlbumError(path_ + ": cannot write: " + std::strerror(errno));
    committed_ = true;
}

}  // namespace pagora
