// Opens the input as an album container and extracts every member into
// memory, as the viewer does.
#include <cstdint>
#include <string>

#include "MemoryFile.h"
#include "archive/AlbumArchive.h"
#include "archive/AlbumError.h"
#include "archive/ArchiveTrailer.h"
#include "archive/Gbk.h"
#include "archive/MemberLimits.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    MemoryFile file(data, size);
    try {
        int64_t base = pagora::FindArchiveBase(file.Path());
        pagora::AlbumArchive album(file.Path(), base);
        for (const pagora::ArchiveEntry& entry : album.DirectoryOrder()) {
            pagora::GbkToUtf8(entry.Name);
            album.MemberNumber(entry.Name);
            // Into memory, as the viewer extracts every member it reads.
            try {
                album.Extract(entry.Name, pagora::kMaxFullPictureLength);
            } catch (const pagora::AlbumError&) {
            }
        }
    } catch (const pagora::AlbumError&) {
    }
    return 0;
}
