/*
 * Builds the menu entries the viewer and the browser share. Each function packs the slot for the
 * action the menu makes, a Chinese and an English caption, an icon, the shortcut shown beside the
 * caption, the handler and any further key bindings into one MenuItem.
 */
#include "views/ViewMenu.h"

#include <utility>

#include "platform/MenuIcons.h"

namespace pagora {

MenuItem AlbumModeItem(QAction** action, std::function<void()> handler) {
    // The way back to the book takes its key with any shift keys held.
    return {action,      QStringLiteral("相册浏览"), QStringLiteral("Album Mode"), kIconAlbumMode,
            Qt::Key_F10, std::move(handler),         {AnyShifts(Qt::Key_F10)}};
}

// Back and Next take their further bindings from the calling view; the header's default is an
// empty list.
MenuItem BackItem(QAction** action, std::function<void()> handler, std::vector<KeyBinding> keys) {
    return {action,         QStringLiteral("上一个"), QStringLiteral("Back"), kIconBack,
            Qt::Key_PageUp, std::move(handler),       std::move(keys)};
}

MenuItem NextItem(QAction** action, std::function<void()> handler, std::vector<KeyBinding> keys) {
    return {action,           QStringLiteral("下一个"), QStringLiteral("Next"), kIconNext,
            Qt::Key_PageDown, std::move(handler),       std::move(keys)};
}

// Options and Exit leave the binding list out, so it keeps the default MenuItem gives it.
MenuItem OptionsItem(QAction** action, std::function<void()> handler) {
    return {action,
            QStringLiteral("配置"),
            QStringLiteral("Options .."),
            kIconOptions,
            QKeySequence(Qt::CTRL | Qt::Key_O),
            std::move(handler)};
}

MenuItem ExitItem(QAction** action, std::function<void()> handler) {
    return {action,    QStringLiteral("退出"), QStringLiteral("Exit"),
            kIconExit, Qt::Key_Escape,         std::move(handler)};
}

}  // namespace pagora
