#pragma once

#include <QKeySequence>
#include <QString>
#include <Qt>
#include <functional>
#include <vector>

class QAction;
class QIcon;
class QMenu;
class QWidget;

namespace pagora {

// A key that runs a command: with exactly the shift keys given, or with any.
struct KeyBinding {
    int Key;
    Qt::KeyboardModifiers Shifts = Qt::NoModifier;
    bool AnyShifts = false;
};

// One command of a form: its item in the popup menu, in both languages, and
// the keys that run it. A separator has neither caption nor handler; a
// command without a caption has keys only.
struct MenuItem {
    QAction** Action;  // where the form keeps the item
    QString Chinese;
    QString English;
    int Image = -1;  // in the image list the menu is lent; -1 for none
    // Shown in the menu; it runs the command too unless Keys are given.
    QKeySequence Shortcut = {};
    std::function<void()> Handler = {};
    std::vector<KeyBinding> Keys = {};
    bool Checkable = false;
    std::vector<MenuItem> Submenu = {};
};

// The menu with its items in order, in the language of LanguageFlag. The keys
// are the form's own (RunKey): the menu only shows them. Handlers are guarded.
QMenu* BuildPopupMenu(QWidget* owner, const std::vector<MenuItem>& items);

// Runs the command the key is bound to, when its menu item (if it has one)
// is enabled. False when the key runs nothing.
bool RunKey(const std::vector<MenuItem>& items, int key, Qt::KeyboardModifiers modifiers);

// Gives each item, also in submenus, the image its entry names.
void SetMenuImages(QMenu* menu, const std::vector<QIcon>& images);

}  // namespace pagora
