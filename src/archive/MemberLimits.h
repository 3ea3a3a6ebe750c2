#pragma once

#include <cstdint>

namespace pagora {

// The most bytes a reader takes from each kind of picture and sound member:
// far beyond what any album holds, and small enough that no album can make the
// viewer hold more than a few of them. The records' bounds sit beside their
// readers (AlbumProfile, AlbumSetupInfo, HotSpotRecord).

// Full pictures ("PIC7.jpg"): a camera's original, up to the pixel cap.
inline constexpr int64_t kMaxFullPictureLength = int64_t{256} << 20;
// Page pictures, covers, papers and the background: made at page size.
inline constexpr int64_t kMaxPagePictureLength = int64_t{64} << 20;
// Previews ("SmallPIC7.jpg") and the loading and film pictures.
inline constexpr int64_t kMaxPreviewLength = int64_t{16} << 20;
// The page-turn sound, a second or two.
inline constexpr int64_t kMaxTurnSoundLength = int64_t{16} << 20;
// A music track, checked before it is written to the work folder.
inline constexpr int64_t kMaxMusicLength = int64_t{256} << 20;

}  // namespace pagora
