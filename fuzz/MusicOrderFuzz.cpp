// Reads the input as an album profile and follows its music list as the
// player does: every member's file in the work folder, and the next track.
#include <cstdint>
#include <string>
#include <vector>

#include "archive/AlbumError.h"
#include "archive/AlbumProfile.h"
#include "book/MusicFiles.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::vector<uint8_t> bytes(data, data + size);
    pagora::ProfileMember profile;
    try {
        profile = pagora::ReadProfile(bytes);
    } catch (const pagora::AlbumError&) {
        return 0;
    }
    const std::string folder = "/work";
    const std::string& album = profile.Profile.AlbumName;
    auto pathOf = [&](const std::string& member) {
        const std::string path = pagora::MusicFilePath(folder, album, member);
        if (path.compare(0, folder.size() + 1, folder + "/") != 0 ||
            path.find('/', folder.size() + 1) != std::string::npos)
            __builtin_trap();
        return path;
    };
    std::string playing = pathOf(profile.Profile.MusicName);
    for (size_t turn = 0; turn <= profile.MusicList.size() + 1; ++turn) {
        const std::string next =
            pagora::NextMusicMember(playing, profile.Profile.MusicName, profile.MusicList, pathOf);
        if (next.empty())
            break;
        playing = pathOf(next);
    }
    return 0;
}
