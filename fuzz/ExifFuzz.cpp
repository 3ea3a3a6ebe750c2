// Reads the input as kfa make does a photo: its EXIF facts, and its text as
// a date and time.
#include <cstdint>
#include <span>
#include <string_view>

#include "Photo.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const kfa::ExifFacts facts = kfa::ReadExifFacts(std::span<const uint8_t>(data, size));
    if (facts.Orientation < 1 || facts.Orientation > 8)
        __builtin_trap();
    kfa::ParseDateTime(std::string_view(reinterpret_cast<const char*>(data), size));
    return 0;
}
