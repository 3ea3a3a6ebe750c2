/*
 * Decodes and encodes the information member of a page or picture: an int32 count, then records of
 * 352 bytes each, with fields at fixed offsets. Reading bounds the count by both kMaxCount and the
 * number of whole records present. Writing zero-fills the buffer, so the bytes between fields stay
 * zero.
 */
#include "archive/HotSpotRecord.h"

#include <algorithm>

#include "archive/LittleEndian.h"

namespace pagora {

std::vector<HotSpotRecord> ReadHotSpots(const std::vector<uint8_t>& bytes) {
    std::vector<HotSpotRecord> records;
    if (bytes.size() < 4)
        return records;
    // A negative stored count leaves the loop empty.
    int64_t count = std::min(int64_t{LoadI32(bytes.data())}, HotSpotRecord::kMaxCount);
    // Partial trailing records are dropped: 4+700 bytes gives 1 record, since 700/352 is 1.
    int64_t present = static_cast<int64_t>((bytes.size() - 4) / HotSpotRecord::kSize);
    for (int64_t i = 0; i < count && i < present; ++i) {
        const uint8_t* p = bytes.data() + 4 + i * HotSpotRecord::kSize;
        HotSpotRecord r;
        r.Left = LoadI32(p);
        r.Top = LoadI32(p + 4);
        r.Width = LoadI32(p + 8);
        r.Height = LoadI32(p + 12);
        // Each string[N] spans N+1 bytes: 20+33=53, 53+33=86 and 86+256=342. Bytes 16–19 and
        // 342–343 are unused, and ShootTime sits at 344.
        r.PictureName = LoadShortString(p + 20, 32);
        r.Title = LoadShortString(p + 53, 32);
        r.Description = LoadShortString(p + 86, 255);
        r.ShootTime = LoadF64(p + 344);
        records.push_back(std::move(r));
    }
    return records;
}

std::vector<uint8_t> WriteHotSpots(const std::vector<HotSpotRecord>& records) {
    std::vector<uint8_t> bytes(4 + records.size() * HotSpotRecord::kSize, 0);
    StoreI32(bytes.data(), static_cast<int32_t>(records.size()));
    uint8_t* p = bytes.data() + 4;
    for (const HotSpotRecord& r : records) {
        StoreI32(p, r.Left);
        StoreI32(p + 4, r.Top);
        StoreI32(p + 8, r.Width);
        StoreI32(p + 12, r.Height);
        StoreShortString(p + 20, 32, r.PictureName);
        StoreShortString(p + 53, 32, r.Title);
        StoreShortString(p + 86, 255, r.Description);
        StoreF64(p + 344, r.ShootTime);
        p += HotSpotRecord::kSize;
    }
    return bytes;
}

}  // namespace pagora
