/*
 * Shows messages through a replaceable sink, falling back to a modal Qt message box, and reports
 * exceptions that way.
 */
#include "platform/MessageBox.h"

#include <QApplication>
#include <QMessageBox>

#include "platform/ScreenCursor.h"
#include "platform/Stage.h"

namespace pagora {

namespace {
MessageSink& Sink() {
    static MessageSink sink;
    return sink;
}
}  // namespace

void ShowMessage(const QString& text) {
    if (Sink()) {
        Sink()(text);
        return;
    }
    QMessageBox box(QMessageBox::NoIcon, QApplication::applicationName(), text, QMessageBox::Ok,
                    DialogOwner());
    box.exec();
}

void SetMessageSink(MessageSink sink) {
    Sink() = std::move(sink);
}

void ReportException(const std::exception& error) {
    // The cursor returns to an arrow first, so a busy cursor does not linger over the message.
    SetScreenCursor(Qt::ArrowCursor);
    ShowMessage(QString::fromUtf8(error.what()));
}

}  // namespace pagora
