/*
 * Skins a form's push buttons. For each QPushButton present at construction, a TPaintBoxXp is
 * placed over the same geometry and painted with the skin. The button itself moves out of sight
 * but still holds the text, the enabled state, the visibility and the click. The index k ties each
 * box's callbacks to its entry. An event filter on the button keeps the box's repaint and
 * visibility in step.
 */
#include "shell/TButtonXp.h"

#include <QEvent>
#include <QPointer>
#include <QPushButton>

#include "shell/SkinPainter.h"
#include "shell/SkinPictures.h"
#include "shell/TPaintBoxXp.h"

namespace pagora {

TButtonXp::TButtonXp(QWidget* form, BackdropSource backdrop)
    : QObject(form), backdrop_(std::move(backdrop)) {
    for (QPushButton* button : form->findChildren<QPushButton*>()) {
        // Entries are added only here, so each index k stays valid for the box's callbacks.
        const int k = static_cast<int>(entries_.size());
        auto* box = new TPaintBoxXp(button->parentWidget());
        box->setGeometry(button->geometry());
        box->setVisible(!button->isHidden());
        box->setFont(button->font());
        box->Tag = k;
        box->OnPaint = [this, k] { Paint(k); };
        box->OnClick = [this, k] { Click(k); };
        box->OnMouseEnter = [this, k] { SetLook(k, kHover); };
        box->OnMouseLeave = [this, k] { SetLook(k, kNormal); };
        box->OnMouseDown = [this, k](QPoint) { SetLook(k, kPressed); };
        // Only x changes, so the button's own hidden state still decides whether the box shows.
        button->move(kOutOfSight, button->y());
        button->installEventFilter(this);
        entries_.push_back({box, button, kNormal});
    }
}

TButtonXp::~TButtonXp() {
    for (const Entry& entry : entries_) {
        if (entry.Button)
            entry.Button->removeEventFilter(this);
        // The QPointer is null when the box has already gone with its parent.
        delete entry.Box.data();
    }
}

void TButtonXp::Repaint() {
    for (const Entry& entry : entries_)
        if (entry.Box)
            entry.Box->Invalidate();
}

bool TButtonXp::eventFilter(QObject* watched, QEvent* event) {
    // A button being taken down is no push button any more.
    if (qobject_cast<QPushButton*>(watched) == nullptr)
        return false;
    // The box follows what the form does to its button.
    for (const Entry& entry : entries_) {
        if (entry.Button.data() != watched)
            continue;
        if (event->type() == QEvent::EnabledChange)
            entry.Box->Invalidate();
        else if (event->type() == QEvent::ShowToParent || event->type() == QEvent::HideToParent)
            entry.Box->setVisible(!entry.Button->isHidden());
    }
    return false;
}

void TButtonXp::Paint(int index) {
    const Entry& entry = entries_.at(index);
    const ScreenScale scale = entry.Box->Scale();
    // The backdrop is asked again on every paint, so the box always draws over what lies behind it
    // now.
    PaintSkinnedButton(entry.Box->GetCanvas(), Skin(scale), entry.Look, entry.Button->isEnabled(),
                       entry.Button->text(), DeviceFont(entry.Button->font(), scale),
                       backdrop_(entry.Box), scale);
}

void TButtonXp::SetLook(int index, int look) {
    entries_.at(index).Look = look;
    entries_.at(index).Box->Invalidate();
}

void TButtonXp::Click(int index) {
    QPushButton* button = entries_.at(index).Button;
    // A click on a disabled button does nothing.
    if (!button->isEnabled())
        return;
    // The button's handler may delete this object. The guard stops Repaint from touching it after
    // that.
    QPointer<TButtonXp> alive(this);
    button->click();
    if (alive)
        Repaint();
}

}  // namespace pagora
