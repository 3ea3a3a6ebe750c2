/*
 * Puts a TPaintBoxXp in the place of each QRadioButton anywhere under the form, in the same
 * parent, with the same geometry and font. The radio button is hidden but keeps the checked state.
 * Each box paints the skinned glyph from that state and forwards clicks to it. Boxes are addressed
 * by their index in entries_.
 */
#include "shell/TRadioButtonXp.h"

#include <QPointer>
#include <QRadioButton>

#include "shell/SkinPainter.h"
#include "shell/SkinPictures.h"
#include "shell/TPaintBoxXp.h"

namespace pagora {

TRadioButtonXp::TRadioButtonXp(QWidget* form, BackdropSource backdrop)
    : QObject(form), backdrop_(std::move(backdrop)) {
    for (QRadioButton* radio : form->findChildren<QRadioButton*>()) {
        // k is the entry's index, captured by the handlers and stored in Tag.
        const int k = static_cast<int>(entries_.size());
        auto* box = new TPaintBoxXp(radio->parentWidget());
        box->setGeometry(radio->geometry());
        box->setFont(radio->font());
        box->Tag = k;
        box->OnPaint = [this, k] { Paint(k); };
        box->OnClick = [this, k] { Click(k); };
        // The box copies the radio button's own hidden flag, read before hide(), so a radio button
        // hidden at design time stays hidden.
        box->setVisible(!radio->isHidden());
        radio->hide();
        // Checked from code, as the dialog does when it opens, shows too.
        connect(radio, &QRadioButton::toggled, box, [box] { box->Invalidate(); });
        entries_.push_back({box, radio});
    }
}

TRadioButtonXp::~TRadioButtonXp() {
    // QPointer yields null for a box that its parent has already destroyed, and deleting null does
    // nothing.
    for (const Entry& entry : entries_)
        delete entry.Box.data();
}

void TRadioButtonXp::Paint(int index) {
    const Entry& entry = entries_.at(index);
    const ScreenScale scale = entry.Box->Scale();
    PaintSkinnedRadio(entry.Box->GetCanvas(), Skin(scale), entry.Button->isChecked(),
                      entry.Button->text(), DeviceFont(entry.Button->font(), scale),
                      entry.Button->palette().color(QPalette::WindowText), backdrop_(entry.Box),
                      scale);
}

void TRadioButtonXp::Click(int index) {
    QRadioButton* radio = entries_.at(index).Button;
    QWidget* group = entries_.at(index).Box->parentWidget();
    QPointer<TRadioButtonXp> alive(this);
    // An already checked button gets click() so its clicked handlers still run; an unchecked one
    // is checked directly.
    if (radio->isChecked())
        radio->click();
    else
        radio->setChecked(true);
    // The button's handlers may close the form and destroy this helper.
    if (!alive)
        return;
    // Checking one radio button unchecks its siblings in the same parent, so every box in that
    // parent repaints.
    for (const Entry& entry : entries_)
        if (entry.Button->parentWidget() == group)
            entry.Box->Invalidate();
}

}  // namespace pagora
