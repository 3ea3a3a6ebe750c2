#include "platform/Stage.h"

#include <QGuiApplication>
#include <QScreen>
#include <algorithm>

namespace pagora {

Stage* MainStage = nullptr;

Stage::Stage() : QWidget(nullptr) {
    setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::NoFocus);
    // The pages are made to the screen's size before the stage first shows.
    if (QScreen* screen = QGuiApplication::primaryScreen())
        setGeometry(screen->geometry());
    if (MainStage == nullptr)
        MainStage = this;
}

Stage::~Stage() {
    // The pages go in the order they came, while the stage is whole: the
    // first (the book) takes down the views it made.
    for (const QPointer<QWidget>& page : pages_)
        delete page.data();
    if (MainStage == this)
        MainStage = nullptr;
}

bool Stage::IsPage(const QWidget* widget) const {
    return std::any_of(pages_.begin(), pages_.end(),
                       [widget](const QPointer<QWidget>& page) { return page == widget; });
}

void Stage::ShowPage(QWidget& page) {
    std::erase_if(pages_, [](const QPointer<QWidget>& p) { return p.isNull(); });
    if (!IsPage(&page)) {
        page.setParent(this, Qt::Widget);
        pages_.emplace_back(&page);
    }
    page.setGeometry(rect());
    // Under every overlay, which are the stage's other children.
    page.lower();
    page.show();
    for (const QPointer<QWidget>& other : pages_)
        if (other != &page)
            other->hide();
    current_ = &page;
    if (windowTitle().isEmpty())
        setWindowTitle(page.windowTitle());
    if (!isVisible()) {
        if (QScreen* screen = QGuiApplication::primaryScreen())
            setGeometry(screen->geometry());
        showFullScreen();
        activateWindow();
    }
    page.setFocus();
}

QWidget* Stage::PageOf(QWidget* widget) const {
    for (QWidget* w = widget; w != nullptr; w = w->parentWidget())
        if (IsPage(w))
            return w;
    return widget->window();
}

void Stage::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    if (current_ != nullptr)
        current_->setGeometry(rect());
}

QWidget* DialogOwner() {
    return MainStage != nullptr && MainStage->isVisible() ? MainStage : nullptr;
}

QWidget* PageOrWindow(QWidget* widget) {
    return MainStage != nullptr ? MainStage->PageOf(widget) : widget->window();
}

}  // namespace pagora
