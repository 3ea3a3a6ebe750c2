#pragma once

#include <functional>
#include <vector>

#include "platform/PopupMenu.h"

namespace pagora {

// The items the picture viewer's and the thumbnail browser's menus share, in
// both languages; each view lists them in its own table.
MenuItem AlbumModeItem(QAction** action, std::function<void()> handler);
MenuItem BackItem(QAction** action, std::function<void()> handler,
                  std::vector<KeyBinding> keys = {});
MenuItem NextItem(QAction** action, std::function<void()> handler,
                  std::vector<KeyBinding> keys = {});
MenuItem OptionsItem(QAction** action, std::function<void()> handler);
MenuItem ExitItem(QAction** action, std::function<void()> handler);

// A key that runs its command whatever shift keys are held.
inline KeyBinding AnyShifts(int key) {
    return KeyBinding{key, Qt::NoModifier, true};
}

}  // namespace pagora
