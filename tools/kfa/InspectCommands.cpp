/*
 * Implements the reading commands list, extract and info. Each parses its arguments and opens the
 * album through OpenAlbum, at an explicit --base or at the base the file's trailer gives. List
 * prints the directory, extract streams one member, and info gathers the profile and setup record
 * into AlbumFacts before printing them as text or JSON. Text taken from the album passes through
 * TerminalText or JsonString before printing. Extract writes through an atomic file with -o, else
 * through StandardOutput, a write-only stream over stdout.
 */
#include <unistd.h>

#include <cstdio>
#include <iostream>
#include <memory>

#include "Arguments.h"
#include "Commands.h"
#include "PrintedText.h"
#include "archive/AlbumArchive.h"
#include "archive/AlbumError.h"
#include "archive/AlbumProfile.h"
#include "archive/AlbumSetupInfo.h"
#include "archive/ArchiveTrailer.h"
#include "archive/AtomicFile.h"
#include "archive/Gbk.h"
#include "archive/MemberNames.h"

namespace kfa {
namespace {

// Shared tail of all three help texts, since each command accepts --base.
const char kBaseHelp[] =
    "  --base N   the container starts at byte N (default: as the trailer of the\n"
    "             file names it, else 0)\n";

// A given --base is parsed within 0 to INT64_MAX and overrides the trailer; without it the trailer
// decides, so plain and self-contained albums both open.
std::unique_ptr<pagora::AlbumArchive> OpenAlbum(const std::string& path, const Arguments& args) {
    auto base = args.Value("--base");
    int64_t offset =
        base ? ParseNumber(*base, "--base", 0, INT64_MAX) : pagora::FindArchiveBase(path);
    return pagora::AlbumArchive::OpenAt(path, offset);
}

// Standard output as a stream: kfa extract writes a member there in pieces.
class StandardOutput : public pagora::Stream {
  public:
    // Reading always yields nothing and Seek does nothing; the byte count is the only state, and
    // it serves as both Position and Size.
    size_t Read(void*, size_t) override { return 0; }
    void Write(const void* buffer, size_t count) override {
        if (std::fwrite(buffer, 1, count, stdout) != count)
            throw std::runtime_error("cannot write to standard output");
        // Counted only after fwrite reported every byte written.
        written_ += static_cast<int64_t>(count);
    }
    int64_t Position() const override { return written_; }
    void Seek(int64_t) override {}
    int64_t Size() const override { return written_; }

  private:
    int64_t written_ = 0;
};

// The low byte prints first: 0x00FF8000 becomes #0080FF. Eight chars hold the '#', six hex digits
// and the terminator.
std::string ColorText(int32_t windowsColor) {
    char text[8];
    std::snprintf(text, sizeof text, "#%02X%02X%02X", windowsColor & 0xFF,
                  (windowsColor >> 8) & 0xFF, (windowsColor >> 16) & 0xFF);
    return text;
}

int RunList(const std::vector<std::string>& raw) {
    Arguments args(raw, {"--base"}, {});
    if (args.Positional().size() != 1)
        throw UsageError("expects one album");
    auto album = OpenAlbum(args.Positional()[0], args);
    // Names are stored in GBK; they are converted to UTF-8 and escaped so each member stays one
    // line. The last column is chosen from the name by IsRawName, not from the stored bytes.
    for (const pagora::ArchiveEntry& e : album->DirectoryOrder()) {
        std::cout << TerminalText(pagora::GbkToUtf8(e.Name)) << '\t' << e.Number << '\t'
                  << e.StoredLength << '\t'
                  << (pagora::AlbumArchive::IsRawName(e.Name) ? "raw" : "zlib") << '\n';
    }
    return kSuccess;
}

int RunExtract(const std::vector<std::string>& raw) {
    Arguments args(raw, {"--base", "-o"}, {});
    if (args.Positional().size() != 2)
        throw UsageError("expects an album and a member");
    auto album = OpenAlbum(args.Positional()[0], args);
    const std::string& member = args.Positional()[1];
    // Left empty when conversion throws, which sends the request to MissingMember below.
    std::string name;
    try {
        name = pagora::Utf8ToGbk(member);
    } catch (const pagora::AlbumError&) {
        // No member can have a name GBK cannot write.
    }
    // Checked before any output exists, so -o creates no file for a missing member and the exit
    // status is 1.
    if (name.empty() || !album->Contains(name))
        throw MissingMember("no member \"" + member + "\" in " + album->Path());
    if (auto out = args.Value("-o")) {
        // Streamed to the file: any length takes constant memory.
        pagora::AtomicFile file(*out);
        // No length cap: streaming keeps memory constant whatever the member's size.
        album->ExtractToStream(name, file.Out(), pagora::AlbumArchive::kAnyLength);
        // The file appears only here, after the whole member has been streamed.
        file.Commit();
    } else {
        StandardOutput output;
        album->ExtractToStream(name, output, pagora::AlbumArchive::kAnyLength);
        // fwrite buffers, so a write failure such as a full disk may surface only at the flush.
        if (std::fflush(stdout) != 0)
            throw std::runtime_error("cannot write to standard output");
    }
    return kSuccess;
}

// Everything info prints, gathered once so text and JSON show the same facts. Setup reads its
// record from SetupStream through a pointer, so the stream is kept beside it.
struct AlbumFacts {
    int64_t Base;
    int32_t Members;
    std::optional<pagora::ProfileMember> Profile;
    std::unique_ptr<pagora::TAlbumSetupInfo1_1> Setup;
    pagora::MemoryStream SetupStream;
};

// Only whether a password is set is printed, never the password.
void PrintText(const AlbumFacts& f) {
    std::cout << "base: " << f.Base << "\nmembers: " << f.Members << "\n";
    if (f.Profile) {
        const pagora::AlbumProfile& p = f.Profile->Profile;
        std::cout << "pages: " << p.PageCount << "\npictures: " << p.PictureCount
                  << "\nname: " << TerminalText(pagora::GbkToUtf8(p.AlbumName)) << "\nmusic:";
        // Music follows PlayOrder, not the order it is stored in the profile.
        for (const std::string& m : f.Profile->PlayOrder())
            std::cout << ' ' << TerminalText(pagora::GbkToUtf8(m));
        std::cout << "\npassword: " << (p.Password.empty() ? "no" : "yes") << "\n";
    } else {
        std::cout << "profile: none\n";
    }
    if (f.Setup) {
        const auto& s = *f.Setup;
        // The version is cast to int so it prints as a number; both times are printed with a ms
        // label.
        std::cout << "setup: version " << int(s.StoredVersion()) << ", turn time " << s.TurnTime
                  << " ms, stay time " << s.StayTime << " ms, show info "
                  << (s.ShowInfo ? "yes" : "no") << ", back colour " << ColorText(s.BackColor)
                  << "\n";
    } else {
        std::cout << "setup: none\n";
    }
}

void PrintJson(const AlbumFacts& f) {
    std::cout << "{\"base\": " << f.Base << ", \"members\": " << f.Members << ", \"profile\": ";
    if (f.Profile) {
        const pagora::AlbumProfile& p = f.Profile->Profile;
        std::cout << "{\"pageCount\": " << p.PageCount << ", \"pictureCount\": " << p.PictureCount
                  << ", \"albumName\": " << JsonString(pagora::GbkToUtf8(p.AlbumName))
                  << ", \"music\": [";
        // Empty before the first entry and ", " after, so two tracks print as ["a", "b"] with no
        // leading comma.
        const char* separator = "";
        for (const std::string& m : f.Profile->PlayOrder()) {
            std::cout << separator << JsonString(pagora::GbkToUtf8(m));
            separator = ", ";
        }
        std::cout << "], \"hasPassword\": " << (p.Password.empty() ? "false" : "true") << "}";
    } else {
        std::cout << "null";
    }
    std::cout << ", \"setup\": ";
    if (f.Setup) {
        const auto& s = *f.Setup;
        std::cout << "{\"version\": " << int(s.StoredVersion()) << ", \"turnTime\": " << s.TurnTime
                  << ", \"stayTime\": " << s.StayTime
                  << ", \"showInfo\": " << (s.ShowInfo ? "true" : "false")
                  << ", \"backColor\": " << JsonString(ColorText(s.BackColor)) << "}";
    } else {
        std::cout << "null";
    }
    std::cout << "}\n";
}

int RunInfo(const std::vector<std::string>& raw) {
    Arguments args(raw, {"--base"}, {"--json"});
    if (args.Positional().size() != 1)
        throw UsageError("expects one album");
    auto album = OpenAlbum(args.Positional()[0], args);
    // Profile and setup start absent and are filled only when their members exist, which prints
    // "none" or null otherwise.
    AlbumFacts facts{album->Base(), album->MemberCount(), std::nullopt, nullptr, {}};
    // Extract yields nothing for a missing member; kMaxLength bounds how much is read.
    if (auto bytes = album->Extract(pagora::kProfileMember, pagora::ProfileMember::kMaxLength))
        facts.Profile = pagora::ReadProfile(*bytes);
    // The return value serves as a presence test: the record is built only when the setup member
    // was found.
    if (album->ExtractToStream(pagora::kSetupMember, facts.SetupStream,
                               pagora::TAlbumSetupInfo1_1::kMaxLength)) {
        facts.Setup = std::make_unique<pagora::TAlbumSetupInfo1_1>(&facts.SetupStream);
        // The constructor only takes the stream; Load reads the record from it.
        facts.Setup->Load();
    }
    // --json is a flag and takes no value.
    if (args.Flag("--json"))
        PrintJson(facts);
    else
        PrintText(facts);
    return kSuccess;
}

}  // namespace

// Each Command is name, one-line summary, full help text and the function that runs it.
Command ListCommand() {
    return {"list", "one line per member: name, number, stored length, raw|zlib",
            std::string("Usage: kfa list ALBUM [--base N]\n\n"
                        "Prints one line per member in directory order:\n"
                        "NAME<TAB>NUMBER<TAB>STORED_LENGTH<TAB>raw|zlib (names in UTF-8, control\n"
                        "characters and backslashes as escapes: \\x1b, \\\\).\n\n") +
                kBaseHelp,
            RunList};
}

Command ExtractCommand() {
    return {"extract", "a member's content to a file or standard output",
            std::string("Usage: kfa extract ALBUM MEMBER [-o FILE] [--base N]\n\n"
                        "Writes the member's content to FILE, or to standard output.\n"
                        "MEMBER is looked up without regard to letter case.\n\n"
                        "  -o FILE    write to FILE (created only when the member exists)\n") +
                kBaseHelp,
            RunExtract};
}

Command InfoCommand() {
    return {"info", "the container, the album profile and the setup record",
            std::string("Usage: kfa info ALBUM [--json] [--base N]\n\n"
                        "Prints the container's base offset and member count, the profile\n"
                        "(pages, pictures, name, music in play order, whether a password is\n"
                        "set) and the setup record.\n\n"
                        "  --json     print one JSON object\n") +
                kBaseHelp,
            RunInfo};
}

}  // namespace kfa
