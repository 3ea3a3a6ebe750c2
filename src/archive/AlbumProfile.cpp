/*
 * Converts the "profile.dat" member between its bytes and a ProfileMember. ReadProfile decodes the
 * fixed 172-byte profile at fixed offsets, then an int32 music count and the 33-byte name slots
 * that follow it. WriteProfile lays out the same fields in a zero-filled buffer, so what it writes
 * reads back unchanged. The stored count includes the profile's own MusicName, which is why
 * reading subtracts one and writing adds one. PlayOrder then lists the tracks from a read result.
 */
#include "archive/AlbumProfile.h"

#include <algorithm>

#include "archive/AlbumError.h"
#include "archive/LittleEndian.h"
#include "archive/MemberNames.h"

namespace pagora {
namespace {

// The music count sits directly after the profile, at byte 172. The names start at byte 176, each
// in a 33-byte slot.
constexpr size_t kMusicCountOffset = AlbumProfile::kSize;
constexpr size_t kMusicNamesOffset = kMusicCountOffset + 4;
constexpr size_t kMusicNameSize = 33;

}  // namespace

std::vector<std::string> ProfileMember::PlayOrder() const {
    std::vector<std::string> order;
    // An empty MusicName means the album has no music, so any names in MusicList are not played
    // either.
    if (Profile.MusicName.empty())
        return order;
    order.push_back(Profile.MusicName);
    order.insert(order.end(), MusicList.begin(), MusicList.end());
    return order;
}

ProfileMember ReadProfile(const std::vector<uint8_t>& bytes) {
    if (bytes.size() < AlbumProfile::kSize)
        throw AlbumError(std::string(kProfileMember) + ": damaged (" +
                         std::to_string(bytes.size()) + " of " +
                         std::to_string(AlbumProfile::kSize) + " bytes)");
    const uint8_t* p = bytes.data();
    ProfileMember member;
    AlbumProfile& profile = member.Profile;
    // Each string[N] field spans N+1 bytes, as its offsets show: 8+33=41, 41+65=106, 106+33=139
    // and 139+33=172, which is kSize.
    profile.PageCount = LoadI32(p);
    profile.PictureCount = LoadI32(p + 4);
    profile.MusicName = LoadShortString(p + 8, 32);
    profile.AlbumName = LoadShortString(p + 41, 64);
    profile.Reserved = LoadShortString(p + 106, 32);
    profile.Password = LoadShortString(p + 139, 32);

    // A member of 172 to 175 bytes holds the profile but no whole count, so there is no further
    // music.
    if (bytes.size() < kMusicNamesOffset)
        return member;
    // The stored count includes MusicName, so one is subtracted after capping. For example, a
    // count of 3 reads two names, and a count of 0 or less leaves the loop empty.
    int64_t further =
        std::min(int64_t{LoadI32(p + kMusicCountOffset)}, ProfileMember::kMaxMusicNames) - 1;
    // Only whole slots count: a member of 176+70 bytes holds 2 slots.
    int64_t present = static_cast<int64_t>((bytes.size() - kMusicNamesOffset) / kMusicNameSize);
    for (int64_t i = 0; i < further && i < present; ++i)
        member.MusicList.push_back(LoadShortString(p + kMusicNamesOffset + i * kMusicNameSize, 32));
    return member;
}

std::vector<uint8_t> WriteProfile(const ProfileMember& member) {
    const AlbumProfile& profile = member.Profile;
    std::vector<uint8_t> bytes(kMusicNamesOffset + member.MusicList.size() * kMusicNameSize, 0);
    uint8_t* p = bytes.data();
    StoreI32(p, profile.PageCount);
    StoreI32(p + 4, profile.PictureCount);
    StoreShortString(p + 8, 32, profile.MusicName);
    StoreShortString(p + 41, 64, profile.AlbumName);
    StoreShortString(p + 106, 32, profile.Reserved);
    StoreShortString(p + 139, 32, profile.Password);
    // Adding one mirrors the subtraction in ReadProfile. With an empty MusicList the stored count
    // is 1.
    StoreI32(p + kMusicCountOffset, static_cast<int32_t>(member.MusicList.size() + 1));
    for (size_t i = 0; i < member.MusicList.size(); ++i)
        StoreShortString(p + kMusicNamesOffset + i * kMusicNameSize, 32, member.MusicList[i]);
    return bytes;
}

}  // namespace pagora
