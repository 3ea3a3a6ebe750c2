// The page commands of the book window: the labels, the keys and the jumps.
#include "book/TVudadezEroz.h"
#include "platform/Globals.h"
#include "platform/Messages.h"
#include "platform/ScopedFlag.h"

namespace pagora {

namespace {

// The down label shows one of these captions past the last page. lblDownClick tests for both to
// tell that state apart.
const QString kHome = QStringLiteral("Home");
const QString kHomeChinese = QStringLiteral("封面");

}  // namespace

QString TVudadezEroz::NormalCaption(bool next) const {
    if (LanguageFlag == 1)
        return next ? QStringLiteral("Next") : QStringLiteral("Back");
    return next ? QStringLiteral("下一页 ") : QStringLiteral("上一页 ");
}

// Page 4 of 20 reads "4/20" in English.
QString TVudadezEroz::SpreadText(int page) const {
    const QString p = QString::number(page), n = QString::number(Turn.PageCount);
    if (LanguageFlag == 1)
        return p + "/" + n;
    return QStringLiteral("第") + p + QStringLiteral("页/") + QStringLiteral("共") + n +
           QStringLiteral("页");
}

QString TVudadezEroz::ClosedText() const {
    if (LanguageFlag == 1)
        return QString::number(Turn.PageCount) + QStringLiteral(" Pages");
    return QStringLiteral("共") + QString::number(Turn.PageCount) + QStringLiteral("页 ");
}

// With a Home caption the click restarts the book through StartCommand instead of turning. Busy is
// held through the turn, and the labels are not updated if the window exits meanwhile.
void TVudadezEroz::lblDownClick() {
    if (Turn.Busy || Turn.Turning)
        return;
    if (lblDown.Caption() == kHomeChinese || lblDown.Caption() == kHome) {
        StartCommand();
        return;
    }
    ScopedFlag busy(Turn.Busy);
    Hover.HotZone = HotZone::BackCorner;
    TurnForward();
    if (exiting_)
        return;
    ShowSpreadForward();
}

void TVudadezEroz::ShowSpreadForward() {
    if (Turn.CurrentPage > 0) {
        lblUP.SetVisible(true);
        NUpPage->setEnabled(true);
    }
    lblUP.SetCaption(NormalCaption(false));
    lblDown.SetCaption(NormalCaption(true));
    // Past the last page the down label becomes Home and its button is disabled. Any nonzero
    // LanguageFlag gives the English Home.
    if (Turn.CurrentPage > Turn.PageCount) {
        lblDown.SetCaption(LanguageFlag != 0 ? kHome : kHomeChinese);
        NDownPage->setEnabled(false);
        lblDown.Repaint();
        ProcessMessages();
    }
    // The shown page is capped: CurrentPage 22 with PageCount 20 reads "20/20".
    lblPage.SetCaption(SpreadText(std::min(Turn.CurrentPage, Turn.PageCount)));
    lblUP.Repaint();
    lblDown.Repaint();
}

void TVudadezEroz::lblUPClick() {
    if (Turn.Busy || Turn.Turning)
        return;
    ScopedFlag busy(Turn.Busy);
    Hover.HotZone = HotZone::NextCorner;
    TurnBack();
    if (exiting_)
        return;
    ShowSpreadBack();
}

void TVudadezEroz::ShowSpreadBack() {
    if (Turn.CurrentPage < Turn.PageCount) {
        lblDown.SetVisible(true);
        NDownPage->setEnabled(true);
    }
    // At page 0 the book is shut: the back label and its button go, and the page label shows the
    // page count.
    if (Turn.CurrentPage == 0) {
        lblUP.SetVisible(false);
        NUpPage->setEnabled(false);
        lblPage.SetCaption(ClosedText());
    } else {
        lblPage.SetCaption(SpreadText(std::min(Turn.CurrentPage, Turn.PageCount)));
    }
    lblUP.SetCaption(NormalCaption(false));
    lblDown.SetCaption(NormalCaption(true));
    lblUP.Repaint();
    lblDown.Repaint();
    ProcessMessages();
}

// Imitates a press at (0, 0) on the stack zone with jump page 2, with Tag −1 for the press.
// TagReset puts Tag back to 0 on any way out of this method.
void TVudadezEroz::StartCommand() {
    if (Turn.Busy || Turn.Turning)
        return;
    Hover.HotZone = HotZone::Stack;
    Hover.JumpPage = 2;
    Turn.Tag = -1;
    struct TagReset {
        int& tag;
        ~TagReset() { tag = 0; }
    } reset{Turn.Tag};
    FormMouseDown(Qt::LeftButton, 0, 0);
}

// The first even page past the last one. PageCount 20 gives (10 + 1) × 2 = 22, and PageCount 21
// also gives 22.
int TVudadezEroz::ClosedBackPage() const {
    return (Turn.PageCount / 2 + 1) * 2;
}

void TVudadezEroz::JumpTurn(int target) {
    // Ignored during a turn, on an empty book, or when the target is the page already shown.
    if (Turn.Busy || Turn.Turning || Turn.PageCount <= 0 || target == Turn.CurrentPage)
        return;
    Hover.JumpPage = target;
    JumpToPage();
    // The turn leaves the stacks of the spread it started from beside a
    // closed book; at rest it has its own.
    if (!exiting_)
        Invalidate();
}

// After the turn, messages that queued during it are handled while Busy is set, so they are
// ignored instead of starting more turns.
void TVudadezEroz::WheelTurn(bool forward) {
    if (Turn.Busy || Turn.Turning)
        return;
    if (forward)
        lblDownClick();
    else
        lblUPClick();
    // Notches and swipes sent while the page fell are still waiting: they
    // meet a busy book and are dropped.
    ScopedFlag busy(Turn.Busy);
    ProcessMessages();
}

void TVudadezEroz::FormMouseWheel(int delta, int /*x*/, int /*y*/) {
    // A negative delta (wheel toward the user) turns forward, and so does a positive swipe
    // direction.
    WheelTurn(delta < 0);
}

void TVudadezEroz::FormSwipe(int direction) {
    WheelTurn(direction > 0);
}

// The current page is moved next to the target so one turn lands on it. From page 4 to 12: page 12
// is queued, CurrentPage becomes 10, the turn reaches 12, and then page 10 is queued backward.
void TVudadezEroz::JumpToPage() {
    // One turn from the spread shown straight to the target.
    const int J = Hover.JumpPage;
    if (Turn.CurrentPage < J) {
        QueuePages(J, PageDirection::Forward);
        Turn.CurrentPage = J - 2;
        lblDownClick();
        QueuePages(Turn.CurrentPage - 2, PageDirection::Backward);
    } else {
        QueuePages(J, PageDirection::Backward);
        Turn.CurrentPage = J + 2;
        lblUPClick();
        QueuePages(Turn.CurrentPage + 2, PageDirection::Forward);
    }
}

void TVudadezEroz::FormKeyDown(int key, Qt::KeyboardModifiers modifiers) {
    // Only Ctrl alone selects the Ctrl shortcuts: Ctrl+O and Ctrl+P act, and other Ctrl keys do
    // nothing. With Shift or Alt held, keys fall through to the plain switch.
    const Qt::KeyboardModifiers shifts =
        modifiers & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
    if (shifts == Qt::ControlModifier) {
        if (key == Qt::Key_O)
            NOptionClick();
        else if (key == Qt::Key_P)
            NPlayClick();
        return;
    }
    switch (key) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
        case Qt::Key_PageUp:
        case Qt::Key_Left:
        case Qt::Key_Up:
            lblUPClick();
            break;
        case Qt::Key_Space:
        case Qt::Key_PageDown:
        case Qt::Key_Right:
        case Qt::Key_Down:
            lblDownClick();
            break;
        case Qt::Key_Home:
            JumpTurn(0);
            break;
        case Qt::Key_End:
            JumpTurn(ClosedBackPage());
            break;
        case Qt::Key_Escape:
            // A page held by the hand falls back, animated, before the exit.
            DropHand(true);
            NExitClick();
            break;
        case Qt::Key_F11:
            NSmallPicClick();
            break;
        case Qt::Key_F12:
            NAllScreenClick();
            break;
        default:
            break;
    }
}

}  // namespace pagora
