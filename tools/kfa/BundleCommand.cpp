/*
 * Builds a self-contained album by writing the viewer program's bytes to a temporary output, then
 * re-adding every member of the source album through an album writer whose base is the viewer's
 * length, so the container starts where the program ends. The viewer is first checked not to carry
 * an album already, and it is located before the album is opened or any output is made. The
 * temporary file is made executable under the starting umask before Commit, so the destination
 * appears only when complete.
 */
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include "Arguments.h"
#include "Commands.h"
#include "Files.h"
#include "Viewer.h"
#include "archive/AlbumArchive.h"
#include "archive/AlbumError.h"
#include "archive/AlbumWriter.h"
#include "archive/ArchiveTrailer.h"
#include "archive/AtomicFile.h"
#include "archive/Gbk.h"

namespace kfa {
namespace {

// Upper bound for ReadWholeFile: one GiB, since the whole viewer program is held in memory at
// once.
constexpr int64_t kMaxViewerSize = int64_t(1) << 30;

const char kUsage[] =
    "Usage: kfa bundle ALBUM -o FILE [--viewer PATH]\n\n"
    "Writes a self-contained album: the viewer program with the album appended,\n"
    "which shows the album when it is run. kfa list and the other reading\n"
    "commands read the result too.\n\n"
    "  -o FILE         the program to write (executable; replaced only when complete)\n"
    "  --viewer PATH   the viewer to take (default: pagora beside kfa, else on PATH)\n";

// A viewer that already carries an album would end up with two.
void CheckPlainViewer(const std::string& viewer) {
    // A base of 0 means no trailer points into the file, so the viewer is plain.
    int64_t base = pagora::FindArchiveBase(viewer);
    if (base == 0)
        return;
    try {
        pagora::AlbumArchive carried(viewer, base);
    } catch (const pagora::AlbumError&) {
        return;  // its last bytes only look like a trailer
    }
    // Reached only when the trailer led to an album that opened.
    throw pagora::AlbumError(viewer + ": already carries an album; give the plain viewer");
}

int RunBundle(const std::vector<std::string>& raw) {
    // -o and --viewer take values; this command has no flags.
    Arguments args(raw, {"-o", "--viewer"}, {});
    if (args.Positional().size() != 1)
        throw UsageError("expects one album");
    auto out = args.Value("-o");
    if (!out || out->empty())
        throw UsageError("needs -o FILE");
    std::string viewer = FindViewer(args.Value("--viewer"));
    CheckPlainViewer(viewer);

    const std::string& albumPath = args.Positional()[0];
    // The source may itself be a self-contained album: its trailer gives the base, else reading
    // starts at 0.
    pagora::AlbumArchive album(albumPath, pagora::FindArchiveBase(albumPath));
    std::vector<uint8_t> program = ReadWholeFile(viewer, kMaxViewerSize);

    // Bytes go to a temporary path; nothing reaches the -o name until Commit.
    pagora::AtomicFile file(*out);
    file.Out().Write(program.data(), program.size());
    // Block links hold absolute offsets, so the members are written anew at
    // the new base rather than copied as bytes.
    pagora::AlbumWriter writer(file.Out(), static_cast<int64_t>(program.size()));
    // Frees the program bytes before members are extracted, so the viewer and a member's content
    // are not held together.
    program = {};
    // Directory order and each member's Number are carried over, so kfa list shows the bundle as
    // it shows the source.
    for (const pagora::ArchiveEntry& entry : album.DirectoryOrder()) {
        auto content = album.Extract(entry.Name, pagora::AlbumArchive::kMaxUncompressedLength);
        if (!content)
            throw pagora::AlbumError(albumPath + ": member \"" + pagora::GbkToUtf8(entry.Name) +
                                     "\" cannot be found again");
        writer.Add(entry.Name, *content, entry.Number);
    }
    writer.Finish();
    // 0777 under the umask, e.g. umask 022 gives 0755; it is set on the temporary path so the
    // committed file is already executable.
    if (::chmod(file.TempPath().c_str(), 0777 & ~pagora::StartUmask()) != 0)
        throw pagora::AlbumError(*out + ": cannot make it executable");
    file.Commit();
    return kSuccess;
}

}  // namespace

Command BundleCommand() {
    return {"bundle", "append an album to the viewer: a self-contained album", kUsage, RunBundle};
}

}  // namespace kfa
