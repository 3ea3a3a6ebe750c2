/*
 * Builds Qt popup menus from MenuItem lists and dispatches key presses to the same items. AddItems
 * walks the list recursively, making separators, submenus and actions, keeping each item's image
 * index as action data and handing the QAction back through item.Action. RunKey reads that action
 * to refuse disabled items, and SetMenuImages reads the data to attach icons.
 */
#include "platform/PopupMenu.h"

#include <QAction>
#include <QIcon>
#include <QMenu>

#include "platform/Globals.h"
#include "platform/MessageBox.h"

namespace pagora {

namespace {

void AddItems(QMenu* menu, const std::vector<MenuItem>& items) {
    for (const MenuItem& item : items) {
        QAction* action = nullptr;
        const QString& caption = LanguageFlag == 1 ? item.English : item.Chinese;
        // An item without a Chinese caption is a separator when it has no handler, and otherwise
        // exists only for its keys.
        if (item.Chinese.isEmpty() && !item.Handler) {
            action = menu->addSeparator();
        } else if (item.Chinese.isEmpty()) {
            continue;  // keys only
        } else if (!item.Submenu.empty()) {
            QMenu* submenu = menu->addMenu(caption);
            AddItems(submenu, item.Submenu);
            action = submenu->menuAction();
            action->setData(item.Image);
        } else {
            action = menu->addAction(caption);
            action->setShortcut(item.Shortcut);
            // The shortcut is shown and limited to the menu widget itself; key presses elsewhere
            // reach items through RunKey.
            action->setShortcutContext(Qt::WidgetShortcut);
            action->setCheckable(item.Checkable);
            action->setData(item.Image);
            if (item.Handler)
                QObject::connect(action, &QAction::triggered, menu,
                                 [handler = item.Handler] { Guarded(handler); });
        }
        if (item.Action != nullptr)
            *item.Action = action;
    }
}

bool Matches(const KeyBinding& binding, int key, Qt::KeyboardModifiers shifts) {
    return binding.Key == key && (binding.AnyShifts || binding.Shifts == shifts);
}

bool Bound(const MenuItem& item, int key, Qt::KeyboardModifiers shifts) {
    // With no explicit Keys, the shortcut's first combination is used, so Ctrl+O matches only with
    // exactly Control held.
    if (item.Keys.empty()) {
        const QKeyCombination shortcut =
            item.Shortcut.isEmpty() ? QKeyCombination() : item.Shortcut[0];
        return !item.Shortcut.isEmpty() &&
               Matches({shortcut.key(), shortcut.keyboardModifiers()}, key, shifts);
    }
    for (const KeyBinding& binding : item.Keys)
        if (Matches(binding, key, shifts))
            return true;
    return false;
}

}  // namespace

QMenu* BuildPopupMenu(QWidget* owner, const std::vector<MenuItem>& items) {
    auto* menu = new QMenu(owner);
    AddItems(menu, items);
    return menu;
}

bool RunKey(const std::vector<MenuItem>& items, int key, Qt::KeyboardModifiers modifiers) {
    // Modifiers other than Shift, Control and Alt, such as the keypad flag, are dropped before
    // matching.
    const Qt::KeyboardModifiers shifts =
        modifiers & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
    for (const MenuItem& item : items) {
        if (!item.Submenu.empty() && RunKey(item.Submenu, key, modifiers))
            return true;
        if (!item.Handler || !Bound(item, key, shifts))
            continue;
        // A disabled action ends the search, reporting the key unhandled rather than trying later
        // items.
        if (item.Action != nullptr && *item.Action != nullptr && !(*item.Action)->isEnabled())
            return false;
        item.Handler();
        return true;
    }
    return false;
}

void SetMenuImages(QMenu* menu, const std::vector<QIcon>& images) {
    for (QAction* action : menu->actions()) {
        bool ok = false;
        const int index = action->data().toInt(&ok);
        // Data that is not an integer, or an index outside images, leaves the icon unchanged.
        if (ok && index >= 0 && index < int(images.size()))
            action->setIcon(images[size_t(index)]);
        if (action->menu() != nullptr)
            SetMenuImages(action->menu(), images);
    }
}

}  // namespace pagora
