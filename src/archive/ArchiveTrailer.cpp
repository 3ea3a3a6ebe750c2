/*
 * Finds where the album container starts inside a file. OpenNamedAlbum first tries a container at
 * offset 0. Only when that fails, and only for a file that begins with the ELF magic, does it take
 * a base from the file's last 8 bytes through FindArchiveBase and try again there.
 */
#include "archive/ArchiveTrailer.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "archive/AlbumArchive.h"
#include "archive/AlbumError.h"
#include "archive/LittleEndian.h"

namespace pagora {
namespace {

bool StartsWithElf(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
        return false;
    uint8_t head[4] = {};
    const bool elf =
        ::pread(fd, head, sizeof head, 0) == sizeof head && std::memcmp(head,
                                                                        "\x7f"
                                                                        "ELF",
                                                                        sizeof head) == 0;
    ::close(fd);
    return elf;
}

}  // namespace

int64_t FindArchiveBase(const std::string& path) {
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
        throw AlbumError(path + ": cannot open: " + std::strerror(errno));
    struct stat st;
    uint8_t trailer[8];
    bool ok = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size >= 8 &&
              ::pread(fd, trailer, 8, st.st_size - 8) == 8;
    ::close(fd);
    // A non-regular file, one shorter than 8 bytes, or a failed read gives base 0 rather than an
    // error.
    if (!ok)
        return 0;
    int64_t base = LoadI64(trailer);
    // The base must leave a whole block before the trailer. For a 10000-byte file, the largest
    // accepted base is 10000-8-4096=5896.
    if (base < 0 || base > st.st_size - 8 - AlbumArchive::kBlockSize)
        return 0;
    return base;
}

std::unique_ptr<AlbumArchive> OpenNamedAlbum(const std::string& path) {
    try {
        return AlbumArchive::OpenAt(path, 0);
    } catch (const AlbumError&) {
        const int64_t base = StartsWithElf(path) ? FindArchiveBase(path) : 0;
        // Base 0 means there is no usable trailer, so the error from offset 0 is rethrown as it
        // was.
        if (base == 0)
            throw;
        return AlbumArchive::OpenAt(path, base);
    }
}

}  // namespace pagora
