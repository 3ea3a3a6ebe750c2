/*
 * Starts the viewer behind a hidden form. FormShow first calls OpenAlbum, which takes the album
 * from the first command-line argument, from an album appended to the program's own file, or from
 * an open-file dialog. OpenAlbum then opens the archive, reads the profile member and asks for the
 * password if one is set. On success AlbumFile, ArchiveBase, Archive, Profile and MusicList are
 * filled, and FormShow moves the archive into a new TVudadezErozNew and runs AutomateBook on it.
 * Every failure goes through Fail, which ends the program with a status.
 */
#include "app/TfrmMain.h"

#include <QApplication>
#include <QFileInfo>
#include <filesystem>

#include "app/AlbumSource.h"
#include "app/BookWalks.h"
#include "app/TfrmPassword.h"
#include "archive/AlbumError.h"
#include "archive/ArchiveTrailer.h"
#include "archive/MemberNames.h"
#include "book/TVudadezErozNew.h"
#include "book/ViewSwitch.h"
#include "platform/Application.h"
#include "platform/Automation.h"
#include "platform/Globals.h"
#include "platform/MessageBox.h"
#include "platform/ScreenCursor.h"
#include "shell/TfrmToolbar.h"

namespace pagora {

namespace {

// Exit statuses passed to EndProgram: a cancelled dialog or password prompt ends with 0, and an
// album that cannot be read ends with 1.
constexpr int kStatusCancelled = 0;
constexpr int kStatusFailed = 1;

// LanguageFlag 1 picks the English text; any other value picks the Chinese one.
QString DamagedAlbumMessage() {
    return LanguageFlag == 1 ? QStringLiteral("The file may have already been damage！")
                             : QStringLiteral("像册文件可能已经被损坏，不能打开！");
}

}  // namespace

TfrmMain::TfrmMain() : Form(nullptr) {
    OpenDialog1.DialogKind = FileDialogRequest::Kind::Open;
    OpenDialog1.Filter = QStringLiteral("相册文件|*.kfa");
}

// Returns false so that OpenAlbum can end with return Fail(...). An empty message, as on a cancel,
// ends the program without a message box.
bool TfrmMain::Fail(const QString& message, int status) {
    if (!message.isEmpty())
        ShowMessage(message);
    EndProgram(status);
    return false;
}

void TfrmMain::FormShow() {
    // Zero size and a position far above the screen keep this form out of sight while it drives
    // start-up.
    setGeometry(0, -1000, 0, 0);
    QApplication::setApplicationDisplayName(LanguageFlag == 1 ? QStringLiteral("Pagora")
                                                              : QStringLiteral("相册观赏"));
    try {
        if (!OpenAlbum())
            return;
        WaitCursor busy;
        // The 64-bit archive offset reaches the book as two 32-bit halves, low then high: a base
        // of 0x100000200 gives 0x200 and 1. Archive is moved, so TfrmMain holds no archive
        // afterwards.
        const uint64_t base = static_cast<uint64_t>(ArchiveBase);
        BookForm = new TVudadezErozNew(this, static_cast<int32_t>(base & 0xFFFFFFFFu),
                                       static_cast<int32_t>(base >> 32), &Profile,
                                       std::move(Archive), AlbumFile);
        AutomateBook(*BookForm);
    } catch (const std::exception& error) {
        // The album cannot be shown: nothing stays behind but the message.
        ReportException(error);
        EndProgram(kStatusFailed);
        return;
    }
    // Reached only when the book was built; by now the display name carries the album title that
    // OpenAlbum added.
    BookForm->setWindowTitle(QApplication::applicationDisplayName());
    ShowBookView(*BookForm);
}

bool TfrmMain::OpenAlbum() {
    const QStringList arguments = QCoreApplication::arguments();
    // An album named on a desktop, where the maker never sits beside the viewer.
    bool named = false;
    if (arguments.size() > 1) {
        // With an argument, a missing maker marks the album as named: its path is made absolute
        // and it is opened with OpenNamedAlbum, which supplies its own base. A maker of the wrong
        // version ends the program, and a passing maker leaves the file to be opened as a
        // container at offset 0.
        switch (CheckMaker(QCoreApplication::applicationDirPath().toStdString())) {
            case MakerCheck::MakerMissing:
                named = true;
                break;
            case MakerCheck::WrongVersion:
                return Fail(QStringLiteral("The application is error!"), kStatusFailed);
            case MakerCheck::Passed:
                break;
        }
        AlbumFile = arguments[1];
        if (named)
            AlbumFile =
                QString::fromStdString(std::filesystem::absolute(AlbumFile.toStdString()).string());
        ArchiveBase = 0;
    } else {
        const QString self = QCoreApplication::applicationFilePath();
        // Without an argument, a nonzero base means an album is appended to the program file
        // itself.
        ArchiveBase = AppendedAlbumBase(self.toStdString());
        if (ArchiveBase != 0) {
            AlbumFile = self;
        } else {
            if (LanguageFlag == 1)
                OpenDialog1.Filter = QStringLiteral("Album File|*.kfa");
            automation::Record("open-dialog " + OpenDialog1.Filter.toStdString());
            const auto chosen = RunFileDialog(OpenDialog1);
            // No choice counts as a cancel: status 0 and no message.
            if (!chosen)
                return Fail(QString(), kStatusCancelled);
            AlbumFile = *chosen;
        }
    }
    QApplication::setApplicationDisplayName(
        QApplication::applicationDisplayName() + "-" +
        QString::fromStdString(AlbumTitleName(AlbumFile.toStdString())));
    automation::Record("title " + QApplication::applicationDisplayName().toStdString());

    if (named) {
        Archive = OpenNamedAlbum(AlbumFile.toStdString());
        ArchiveBase = Archive->Base();
    } else {
        Archive = AlbumArchive::OpenAt(AlbumFile.toStdString(), ArchiveBase);
    }
    // The profile read is bounded by ProfileMember::kMaxLength. A missing member and a ReadProfile
    // AlbumError both end with the damaged-album message.
    const auto profile = Archive->Extract(kProfileMember, ProfileMember::kMaxLength);
    if (!profile)
        return Fail(DamagedAlbumMessage(), kStatusFailed);
    ProfileMember member;
    try {
        member = ReadProfile(*profile);
    } catch (const AlbumError&) {
        return Fail(DamagedAlbumMessage(), kStatusFailed);
    }
    Profile = member.Profile;
    MusicList = member.MusicList;

    // An empty password means no prompt is shown; a refused prompt ends like a cancel, with status
    // 0.
    if (!Profile.Password.empty()) {
        TfrmPassword prompt(this);
        if (!prompt.Ask(Profile.Password))
            return Fail(QString(), kStatusCancelled);
    }
    return true;
}

}  // namespace pagora
