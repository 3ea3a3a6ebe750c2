#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace pagora {

// The album profile: the first 172 bytes of "profile.dat". Texts are GBK bytes.
struct AlbumProfile {
    static constexpr int kSize = 172;

    int32_t PageCount = 0;
    int32_t PictureCount = 0;
    std::string MusicName;  // string[32]; empty: the album has no music
    std::string AlbumName;  // string[64]
    std::string Reserved;   // string[32], kept so that a rewrite loses nothing
    std::string Password;   // string[32]; empty: no password
};

// "profile.dat" as a whole: the profile and the further music names after it.
struct ProfileMember {
    // Music names, the first included: a few thousand tracks are more than any
    // album plays, and the next-track search walks them all.
    static constexpr int64_t kMaxMusicNames = 4096;
    static constexpr int64_t kMaxLength = AlbumProfile::kSize + 4 + 33 * (kMaxMusicNames - 1);

    AlbumProfile Profile;
    std::vector<std::string> MusicList;

    // The music members in play order, without the return to the first.
    std::vector<std::string> PlayOrder() const;
};

// Throws AlbumError when the member is shorter than the profile. A music count
// larger than the member holds reads the names that are there, and never more
// than kMaxMusicNames.
ProfileMember ReadProfile(const std::vector<uint8_t>& bytes);
std::vector<uint8_t> WriteProfile(const ProfileMember& member);

}  // namespace pagora
