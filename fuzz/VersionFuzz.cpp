// Reads the input as a Windows executable's version resource.
#include <cstdint>
#include <cstring>

#include "MemoryFile.h"
#include "archive/VersionResource.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    MemoryFile file(data, size);
    char buffer[pagora::kVersionTextBufferSize];
    // The buffer is pre-filled with a nonzero byte, so a result of 1 without any zero byte in the
    // buffer is caught as an unterminated text.
    std::memset(buffer, 0x55, sizeof buffer);
    if (pagora::GetVersionInfo(file.Path().c_str(), buffer) == 1 &&
        std::memchr(buffer, 0, sizeof buffer) == nullptr)
        __builtin_trap();
    return 0;
}
