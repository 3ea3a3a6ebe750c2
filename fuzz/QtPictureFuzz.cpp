// Decodes the input as each background-picture type Qt's readers decode.
#include <cstdint>
#include <span>

#include "gfx/PictureError.h"
#include "gfx/PictureFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::span<const uint8_t> bytes(data, size);
    // Only types decoded through Qt, and only those PictureTypeDecodes accepts, are tried; the
    // same bytes go to each in turn.
    for (const pagora::PictureType& type : pagora::PictureTypes()) {
        if (type.Decoder != pagora::PictureDecoder::Qt || !pagora::PictureTypeDecodes(type))
            continue;
        try {
            const QImage picture = pagora::DecodePicture(bytes, type, "fuzz");
            // A decoded picture in any format other than kBitmapFormat stops the run; a
            // PictureError counts as a normal rejection.
            if (!picture.isNull() && picture.format() != pagora::kBitmapFormat)
                __builtin_trap();
        } catch (const pagora::PictureError&) {
        }
    }
    return 0;
}
