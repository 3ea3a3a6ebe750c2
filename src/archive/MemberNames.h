/*
 * Holds the member names of an album. Numbered names are built by small functions, and fixed names
 * are constants. The kinds differ in case and spelling, so the exact strings here are what each
 * caller looks up.
 */
#pragma once

#include <cstdint>
#include <string>

namespace pagora {

// The one place where member names are built from numbers.
inline std::string PagePictureName(int64_t page) {
    // PagePictureName(3) gives "image3.JPG", with an upper-case extension, unlike "PIC3.jpg".
    return "image" + std::to_string(page) + ".JPG";
}
inline std::string PageInfoName(int64_t page) {
    return "image" + std::to_string(page) + ".dat";
}
inline std::string PictureName(int64_t k) {
    return "PIC" + std::to_string(k) + ".jpg";
}
inline std::string SmallPictureName(int64_t k) {
    return "SmallPIC" + std::to_string(k) + ".jpg";
}
// Named by the picture member's Number, not by its position.
inline std::string PictureInfoName(int64_t number) {
    // Image3.dat differs from PageInfoName(3), "image3.dat", only in the case of its first letter.
    return "Image" + std::to_string(number) + ".dat";
}

inline const char kProfileMember[] = "profile.dat";
inline const char kSetupMember[] = "AlbumProInfo.dat";
inline const char kTurnSoundMember[] = "SndEffect.wav";
inline const char kCoverMember[] = "Cover.jpg";
inline const char kCoverBackMember[] = "CoverBack.jpg";
inline const char kLeftPaperMember[] = "LeftPage.jpg";
inline const char kRightPaperMember[] = "RightPage.jpg";
inline const char kBackgroundMember[] = "back.jpg";
inline const char kSplashMember[] = "Albumflash.jpg";
inline const char kFilmStripMember[] = "FilmBarPhoto.jpg";
inline const char kHelperLibraryMember[] = "BaseFunction.dll";

}  // namespace pagora
