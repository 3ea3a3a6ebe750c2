/*
 * Writes an album's cover as a PNG thumbnail for file managers. The cover member is extracted
 * under a length bound, decoded by DecodeJpegToBox into a picture fitted to a square of the
 * requested side under an area bound, and encoded to PNG in memory with Qt's QImageWriter. Only
 * then is an atomic output file created, so a missing, oversized or undecodable cover leaves no
 * output. A missing cover is reported as MissingMember, which gives exit status 1.
 */
#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <QImageWriter>

#include "Arguments.h"
#include "Commands.h"
#include "archive/AlbumArchive.h"
#include "archive/AlbumError.h"
#include "archive/ArchiveTrailer.h"
#include "archive/AtomicFile.h"
#include "archive/MemberNames.h"
#include "gfx/PictureFile.h"

namespace kfa {
namespace {

// A file manager asks for 128, 256, 512 or 1024 pixels.
constexpr int kDefaultThumbnailSide = 256;
// Also the upper bound ParseNumber enforces for --size.
constexpr int kMaxThumbnailSide = 1024;
// File managers make the thumbnails of a whole folder at once. Covers are made
// at page size (under 4 megapixels on a 4K screen), so these leave room to
// spare and hold one thumbnail to some tens of megabytes.
constexpr int64_t kMaxCoverLength = int64_t{16} << 20;
// 1 << 24 pixels; the help text shows it as 16 megapixels by shifting right by 20.
constexpr int64_t kMaxCoverArea = int64_t{1} << 24;

// Built from the constants, so the help always matches the limits: it prints 1 to 1024, default
// 256, 16 MiB and 16 megapixels.
const std::string kUsage =
    "Usage: kfa thumbnail ALBUM OUT.png [--size N]\n\n"
    "Writes the album's cover, fitted into N x N pixels with its proportions kept,\n"
    "as a PNG file, for file managers (the thumbnailer entry pagora.thumbnailer).\n"
    "ALBUM is an album file or a self-contained album. OUT appears only when\n"
    "complete. Exit status 1 when the album has no cover.\n\n"
    "  --size N   the box, 1 to " +
    std::to_string(kMaxThumbnailSide) + " pixels (default " +
    std::to_string(kDefaultThumbnailSide) +
    ")\n"
    "Covers longer than " +
    std::to_string(kMaxCoverLength >> 20) + " MiB or larger than " +
    std::to_string(kMaxCoverArea >> 20) + " megapixels are refused.\n";

// Encodes into a byte array, so an encoding failure throws before any file exists; out serves only
// to name the error.
QByteArray EncodePng(const QImage& picture, const std::string& out) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "png");
    if (!writer.write(picture))
        throw pagora::AlbumError(out +
                                 ": cannot encode PNG: " + writer.errorString().toStdString());
    return bytes;
}

int RunThumbnail(const std::vector<std::string>& raw) {
    Arguments args(raw, {"--size"}, {});
    if (args.Positional().size() != 2)
        throw UsageError("expects an album and an output file");
    const std::string& path = args.Positional()[0];
    const std::string& out = args.Positional()[1];
    const auto given = args.Value("--size");
    const int side = given ? static_cast<int>(ParseNumber(*given, "--size", 1, kMaxThumbnailSide))
                           : kDefaultThumbnailSide;

    // The path may name a plain album or a self-contained one.
    const auto album = pagora::OpenNamedAlbum(path);
    const auto cover = album->Extract(pagora::kCoverMember, kMaxCoverLength);
    // MissingMember gives exit status 1, as the help text promises for an album without a cover.
    if (!cover)
        throw MissingMember(path + ": the album has no cover (" + pagora::kCoverMember + ")");
    // The box is square, side by side pixels; kMaxCoverArea bounds the decoded picture's size.
    const QImage picture = pagora::DecodeJpegToBox(*cover, pagora::kCoverMember, side, side, false,
                                                   false, kMaxCoverArea);
    const QByteArray png = EncodePng(picture, out);
    // Created only once the PNG is complete.
    pagora::AtomicFile file(out);
    file.Out().Write(png.constData(), static_cast<size_t>(png.size()));
    file.Commit();
    return kSuccess;
}

}  // namespace

Command ThumbnailCommand() {
    return {"thumbnail", "write an album's cover as a PNG thumbnail", kUsage, RunThumbnail};
}

}  // namespace kfa
