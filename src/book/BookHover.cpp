// What lies under the pointer on the book, told by the cursor, the balloon
// and the hot zone a click acts on.
#include <QStringView>

#include "archive/HelperLibrary.h"
#include "archive/HotSpotRecord.h"
#include "book/TVudadezEroz.h"
#include "layout/HotSpotScale.h"
#include "platform/GbkText.h"
#include "platform/Globals.h"

namespace pagora {

namespace {

// Reads the bytes as Latin-1 and compares without case, so "systemsetno" matches "SystemSetNo".
bool EqualsIgnoringCase(const std::string& bytes, const char* word) {
    return QString::fromLatin1(bytes.data(), qsizetype(bytes.size()))
               .compare(QLatin1String(word), Qt::CaseInsensitive) == 0;
}

// A single row whose label column is empty.
HintText OneRow(const QString& text) {
    return {HintRow{QString(), text}};
}

}  // namespace

// LanguageFlag 1 gives English labels and date; any other value gives Chinese. Each row pairs a
// label with its value.
HintText TVudadezEroz::PictureHint(const HotSpotRecord& spot) const {
    const bool english = LanguageFlag == 1;
    const QString date = english ? FromGbk(EnglishDateText(spot.ShootTime))
                                 : FromGbk(ChineseDateText(spot.ShootTime));
    if (english)
        return {{QStringLiteral("Title: "), FromGbk(spot.Title)},
                {QStringLiteral("Shoot Time: "), date},
                {QStringLiteral("Scription: "), FromGbk(spot.Description)}};
    return {{QStringLiteral("标    题："), FromGbk(spot.Title)},
            {QStringLiteral("拍摄时间："), date},
            {QStringLiteral("描    述："), FromGbk(spot.Description)}};
}

// Only visible labels are passed on, as device-coordinate rectangles, for FindZone to take into
// account.
std::vector<ZoneRect> TVudadezEroz::LabelRects() const {
    std::vector<ZoneRect> rects;
    for (const TStrongLabel* label : {&lblUP, &lblDown, &lblPage}) {
        const QRect r = label->DeviceRect();
        if (label->Visible())
            rects.push_back({r.x(), r.y(), r.width(), r.height()});
    }
    return rects;
}

namespace {

// A missing info list reads as one shared static empty list, so callers need no null check.
const std::vector<HotSpotRecord>& Spots(
    const std::shared_ptr<const std::vector<HotSpotRecord>>& info) {
    static const std::vector<HotSpotRecord> kNoSpots;
    return info ? *info : kNoSpots;
}

}  // namespace

// The scene holds references to labels and the spot lists, which stay valid only for this call.
BookZone TVudadezEroz::ZoneAt(int X, int Y) const {
    const std::vector<ZoneRect> labels = LabelRects();
    const BookScene scene{layout_,         Turn.CurrentPage, Turn.PageCount,   Turn.LeftStack,
                          Turn.RightStack, Spots(LeftInfo),  Spots(RightInfo), labels};
    return FindZone(scene, X, Y);
}

void TVudadezEroz::FormMouseMove(int X, int Y) {
    // A press on a page's outer part: the pointer holds the page.
    if (hand_.Drag) {
        if (!Turn.Turning)
            HandMove(X, Y);
        return;
    }
    // Nothing under the pointer changes while a page is in the air.
    if (Turn.Turning || !BookHint)
        return;
    const BookZone zone = ZoneAt(X, Y);
    // A spot index of 0 or more picks a record from the info list of the side the zone lies on.
    const HotSpotRecord* spot =
        zone.Spot >= 0 ? &Spots(zone.Side == PageSide::Left ? LeftInfo : RightInfo)[zone.Spot]
                       : nullptr;
    ShowZone(zone, spot, X, Y);
}

void TVudadezEroz::ShowZone(const BookZone& zone, const HotSpotRecord* spot, int X, int Y) {
    const bool english = LanguageFlag == 1;
    // Closed at the back cover nothing is found, and a balloon shown stays.
    if (Turn.CurrentPage <= Turn.PageCount)
        BookHint->HideHint();
    Hover.HotZone = zone.Zone;
    Qt::CursorShape cursor = Qt::ArrowCursor;
    // A spot whose description is "SystemSetNo" shows no balloon. With pictures, the spot is
    // stored by its converted name and raw bytes for a click to open. Without pictures, a HotSpot
    // zone is cleared so a click does nothing.
    if (spot != nullptr) {
        if (!EqualsIgnoringCase(spot->Description, "SystemSetNo")) {
            BookHint->SetHintSize(QRect(0, 0, 300, 120));
            BookHint->ShowHintDelayed(X, Y, PictureHint(*spot));
        }
        // Without pictures a spot only tells what it shows.
        if (PictureCount() != 0) {
            cursor = Qt::PointingHandCursor;
            Hover.HotPicture = FromGbk(spot->PictureName);
            Hover.HotPictureMember = spot->PictureName;
        } else if (zone.Zone == HotZone::HotSpot) {
            Hover.HotZone = HotZone::Nothing;
        }
    }
    // The cursor chosen here for a corner or stack replaces the pointing hand set for a spot.
    switch (zone.Zone) {
        case HotZone::BackCorner:
        case HotZone::NextCorner: {
            const bool next = zone.Zone == HotZone::NextCorner;
            BookHint->SetHintSize(QRect(0, 0, 48, 40));
            BookHint->ShowHintDelayed(
                X, Y,
                OneRow(next ? (english ? QStringLiteral("Next") : QStringLiteral("下一页"))
                            : (english ? QStringLiteral("Back") : QStringLiteral("上一页"))));
            cursor = Qt::DragMoveCursor;
            break;
        }
        case HotZone::Stack:
            ShowJumpHint(X, Y, zone.JumpPage,
                         zone.Side == PageSide::Left ? QStringLiteral("  ") : QString());
            cursor = Qt::DragCopyCursor;
            break;
        case HotZone::Label:
            // The zone is cleared so a click over a label does not act on the book.
            Hover.HotZone = HotZone::Nothing;
            break;
        default:
            break;
    }
    setCursor(cursor);
}

// Unlike the delayed balloons, this one shows at once. Target 8 reads "No8" in English or "第8页"
// otherwise. JumpPage is stored for the click to use.
void TVudadezEroz::ShowJumpHint(int X, int Y, int target, const QString& indent) {
    const QString number = QString::number(target);
    BookHint->SetHintSize(QRect(0, 0, 64, 40));
    BookHint->ShowHintNow(
        X, Y,
        OneRow(LanguageFlag == 1 ? indent + QStringLiteral("No") + number
                                 : indent + QStringLiteral("第") + number + QStringLiteral("页")));
    Hover.JumpPage = target;
}

}  // namespace pagora
