/*
 * Helpers for the album's music: the file path a member extracts to, the next member in the play
 * cycle, found by comparing extracted paths, and extraction of optional members, judged by whether
 * the file exists afterwards.
 */
#include "book/MusicFiles.h"

#include <exception>

#include "archive/AlbumArchive.h"
#include "platform/Folders.h"
#include "platform/GbkText.h"
#include "platform/SectionName.h"

namespace pagora {

std::string MusicFilePath(const std::string& workFolder, const std::string& albumName,
                          const std::string& member) {
    return workFolder + "/" +
           SafeFileNamePart((FromGbk(albumName) + FromGbk(member)).toStdString());
}

std::string NextMusicMember(const std::string& playing, const std::string& musicName,
                            const std::vector<std::string>& musicList,
                            const std::function<std::string(const std::string& member)>& pathOf) {
    if (musicList.empty())
        return {};
    for (size_t i = 0; i < musicList.size(); ++i)
        if (pathOf(musicList[i]) == playing)
            return i + 1 < musicList.size() ? musicList[i + 1] : musicName;
    return musicList.front();
}

bool ExtractOptional(const AlbumArchive& archive, std::string_view member, const std::string& path,
                     int64_t limit) {
    try {
        archive.ExtractToFile(member, path, limit);
    } catch (const std::exception&) {
        // ExtractToFile leaves no file behind when it fails.
    }
    // Success is read from the file system, so a thrown failure reports false.
    return FileExists(path);
}

}  // namespace pagora
