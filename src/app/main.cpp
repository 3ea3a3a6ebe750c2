#include <QApplication>
#include <QTimer>
#include <cstring>
#include <iostream>

#include "app/AlbumSource.h"
#include "app/TfrmMain.h"
#include "book/TVudadezErozNew.h"
#include "book/ViewSwitch.h"
#include "platform/Application.h"
#include "platform/Automation.h"
#include "platform/FileDialog.h"
#include "platform/Folders.h"
#include "platform/Fonts.h"
#include "platform/Globals.h"
#include "platform/Language.h"
#include "platform/MessageBox.h"
#include "platform/Stage.h"
#include "platform/StopSignals.h"
#include "shell/TfrmToolbar.h"

using namespace pagora;

namespace {

void PrintHelp() {
    std::cout << "Usage: pagora [ALBUM]\n\n"
                 "Shows a photo album as a book. With ALBUM (a .kfa file, or a self-contained\n"
                 "album made by kfa bundle) that album is opened; without, the album appended\n"
                 "to the viewer itself, else an open-file dialog asks for one. Where the album\n"
                 "maker "
              << kMakerFileName
              << " sits beside the viewer, ALBUM is its preview and the\n"
                 "maker must report version "
              << kMakerVersion
              << ".\n\n"
                 "  --help     show this help and exit\n"
                 "  --version  name the version and exit\n\n"
                 "The texts follow the desktop's language, the first set of LC_ALL,\n"
                 "LC_MESSAGES and LANG: English for any language but Chinese; Chinese for zh,\n"
                 "C, POSIX or none. PAGORA_LANGUAGE=en or zh chooses instead.\n"
                 "Esc leaves the program; the right mouse button opens the menu.\n\n"
                 "Exit status: 0 when the album was shown and left or the dialog cancelled;\n"
                 "not 0 when the album could not be shown.\n";
}

// Dialogs answer from the automation list and messages are written down, so
// that a run needs no person.
void InstallAutomation() {
    SetMessageSink(
        [](const QString& text) { automation::Record("message " + text.toStdString()); });
    SetFileDialogSeam([](const FileDialogRequest&) -> std::optional<QString> {
        const auto answer = automation::NextAnswer("open");
        if (!answer || answer->empty())
            return std::nullopt;
        return QString::fromStdString(*answer);
    });
}

}  // namespace

int main(int argc, char** argv) {
    // Answered without a display: a terminal may have none.
    if (argc > 1 && (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0)) {
        PrintHelp();
        return 0;
    }
    if (argc > 1 && std::strcmp(argv[1], "--version") == 0) {
        std::cout << "pagora (Pagora) " << PAGORA_VERSION << "\n";
        return 0;
    }
    // Before any window exists.
    LanguageFlag = DesktopLanguageFlag();
    // Fractional scales stay as they are: the canvases are in device pixels.
    QGuiApplication::setHighDpiScaleFactorRoundingPolicy(
        Qt::HighDpiScaleFactorRoundingPolicy::PassThrough);
    QApplication app(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);
    InstallFontSubstitutions();
    if (automation::Active())
        InstallAutomation();
    RemoveStaleWorkFolders();
    // Ends as Esc does, without the closing wipe.
    StopSignals stopSignals([](int signal) {
        automation::Record("signal " + std::to_string(signal));
        if (BookForm != nullptr)
            BookForm->Stop(128 + signal);
        else
            StopProgram(128 + signal);
    });

    int status = 0;
    {
        TfrmMain mainForm;
        MainForm = &mainForm;
        // The one window; it goes before the main form, taking the book and
        // its views with it, and after the toolbar on it.
        Stage stage;
        TfrmToolbar toolbar(&stage);
        ToolbarForm = &toolbar;
        QTimer::singleShot(0, &mainForm, [&mainForm] { mainForm.FormShow(); });
        status = QApplication::exec();
        BookForm = nullptr;
        ActiveCanvas = nullptr;
        // The stage takes the book and its workers down as it goes.
        ToolbarForm = nullptr;
        MainForm = nullptr;
    }
    automation::Record("ended " + std::to_string(status));
    return status;
}
