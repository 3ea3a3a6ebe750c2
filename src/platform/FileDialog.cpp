/*
 * Runs the program's open and save dialogs and turns its bar-separated filters into Qt's form.
 * RunFileDialog first takes a one-time answer from an environment variable for plain Open
 * requests, then a replaceable seam, and only then shows a Qt dialog. The picture kind builds its
 * own non-native dialog whose preview label is refilled through LoadPictureFile whenever the
 * current file changes. The seam lives in a function-local static, so SetFileDialogSeam affects
 * every later call.
 */
#include "platform/FileDialog.h"

#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QLabel>
#include <QPixmap>
#include <QStringList>

#include "archive/ViewerHandoff.h"
#include "gfx/Fit.h"
#include "gfx/PictureFile.h"
#include "platform/Stage.h"

namespace pagora {

namespace {

// The preview beside the open-picture dialog's list, in logical pixels.
constexpr int kPreviewSide = 180;

// An empty seam, its starting state, means the real dialogs are used.
FileDialogSeam& Seam() {
    static FileDialogSeam seam;
    return seam;
}

// Taken once, so that later dialogs of the run ask again.
std::optional<QString> TakePreAnswer() {
    const QByteArray answer = qgetenv(kOpenFileVariable);
    if (answer.isEmpty())
        return std::nullopt;
    // Unsetting the variable is what makes the answer good for one dialog only; decodeName reads
    // the bytes as a local file name.
    qunsetenv(kOpenFileVariable);
    return QFile::decodeName(answer);
}

// Shows the chosen picture as the viewer would decode it, or why it cannot.
void ShowPreview(QLabel* preview, const QString& path) {
    preview->clear();
    if (path.isEmpty() || !QFileInfo(path).isFile())
        return;
    try {
        QImage picture;
        LoadPictureFile(picture, path.toStdString());
        // The picture is scaled to the size FitSize gives for the 180 by 180 box, so
        // IgnoreAspectRatio leaves the proportions to that size.
        const QSize fitted =
            FitSize(picture.width(), picture.height(), kPreviewSide, kPreviewSide, false);
        preview->setPixmap(QPixmap::fromImage(
            picture.scaled(fitted, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)));
    } catch (const std::exception& error) {
        // A file that cannot be loaded shows the exception's text instead, wrapped to the square.
        preview->setText(QString::fromUtf8(error.what()));
    }
}

std::optional<QString> OpenPicture(const FileDialogRequest& request, const QString& filter) {
    QFileDialog dialog(DialogOwner(), request.Title, request.FileName, filter);
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setOption(QFileDialog::HideNameFilterDetails);
    dialog.setFileMode(QFileDialog::ExistingFile);
    auto* preview = new QLabel(&dialog);
    preview->setFixedSize(kPreviewSide, kPreviewSide);
    preview->setAlignment(Qt::AlignCenter);
    preview->setWordWrap(true);
    // The preview becomes a new column right of the dialog's grid, spanning all its rows; a layout
    // that is not a grid gets no preview.
    if (auto* grid = qobject_cast<QGridLayout*>(dialog.layout()))
        grid->addWidget(preview, 0, grid->columnCount(), grid->rowCount(), 1);
    QObject::connect(&dialog, &QFileDialog::currentChanged, preview,
                     [preview](const QString& path) { ShowPreview(preview, path); });
    // Cancel, or acceptance with nothing selected, gives no answer.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    return dialog.selectedFiles().first();
}

}  // namespace

QString QtFilter(const QString& classicFilter, bool bothCases) {
    const QStringList fields = classicFilter.split('|');
    QStringList filters;
    // Fields come as name and pattern pairs, and a trailing name without patterns is dropped.
    // "Pictures|*.jpg;*.png" with bothCases gives "Pictures (*.jpg *.png *.JPG *.PNG)".
    for (qsizetype i = 0; i + 1 < fields.size(); i += 2) {
        QStringList patterns = fields[i + 1].split(';');
        if (bothCases) {
            // A copy is iterated because patterns grows in the loop; a pattern already in
            // capitals, or whose capital form is listed, adds nothing.
            const QStringList given = patterns;
            for (const QString& pattern : given)
                if (pattern.toUpper() != pattern && !patterns.contains(pattern.toUpper()))
                    patterns << pattern.toUpper();
        }
        filters << QStringLiteral("%1 (%2)").arg(fields[i], patterns.join(' '));
    }
    return filters.join(QStringLiteral(";;"));
}

std::optional<QString> RunFileDialog(const FileDialogRequest& request) {
    if (request.DialogKind == FileDialogRequest::Kind::Open) {
        if (auto answer = TakePreAnswer())
            return answer;
    }
    if (Seam())
        return Seam()(request);
    QString chosen;
    switch (request.DialogKind) {
        case FileDialogRequest::Kind::Save:
            chosen = QFileDialog::getSaveFileName(DialogOwner(), request.Title, request.FileName,
                                                  QtFilter(request.Filter));
            break;
        case FileDialogRequest::Kind::Open:
            // Names from other systems often come in capitals.
            chosen = QFileDialog::getOpenFileName(DialogOwner(), request.Title, request.FileName,
                                                  QtFilter(request.Filter, true), nullptr,
                                                  QFileDialog::HideNameFilterDetails);
            break;
        case FileDialogRequest::Kind::OpenPicture:
            return OpenPicture(request, QtFilter(request.Filter, true));
    }
    // Qt's static dialogs report a cancel as an empty string.
    if (chosen.isEmpty())
        return std::nullopt;
    return chosen;
}

void SetFileDialogSeam(FileDialogSeam seam) {
    Seam() = std::move(seam);
}

}  // namespace pagora
