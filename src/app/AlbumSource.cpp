/*
 * Finds and checks where an album comes from. CheckMaker first looks for the maker file in the
 * viewer's folder, then loads the helper library, compares the file's version text with
 * kMakerVersion, and frees the library again. AppendedAlbumBase gives the album's base inside an
 * executable, or 0 when finding it throws. AlbumTitleName strips the folder and the last extension
 * from a path.
 */
#include "app/AlbumSource.h"

#include <sys/stat.h>

#include "archive/ArchiveTrailer.h"
#include "archive/HelperLibrary.h"
#include "archive/MemberNames.h"

namespace pagora {

MakerCheck CheckMaker(const std::string& viewerFolder) {
    const std::string maker = viewerFolder + "/" + kMakerFileName;
    struct stat info {};
    if (::stat(maker.c_str(), &info) != 0)
        return MakerCheck::MakerMissing;
    LoadHelperLibrary(kHelperLibraryMember);
    const bool right = FileVersionText(maker) == kMakerVersion;
    FreeHelperLibrary();
    return right ? MakerCheck::Passed : MakerCheck::WrongVersion;
}

int64_t AppendedAlbumBase(const std::string& executable) {
    // An executable that cannot be read carries no album the viewer can show.
    try {
        return FindArchiveBase(executable);
    } catch (const std::exception&) {
        return 0;
    }
}

std::string AlbumTitleName(const std::string& albumPath) {
    const size_t slash = albumPath.find_last_of('/');
    std::string name = slash == std::string::npos ? albumPath : albumPath.substr(slash + 1);
    const size_t dot = name.find_last_of('.');
    // With dot > 0, a name that only begins with a dot, such as ".kfa", stays whole, while
    // "a/b.c.kfa" gives "b.c".
    if (dot != std::string::npos && dot > 0)
        name.erase(dot);
    return name;
}

}  // namespace pagora
