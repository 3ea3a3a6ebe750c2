/*
 * Shows the album as pages of thumbnail cells, BrowserGrid::kPerPage at a time, with a bottom
 * panel holding back and next labels and a page counter. ThumbPage (atomic, 1-based) decides which
 * pictures the cells show; cell c shows the zero-based picture (ThumbPage − 1) × kPerPage + c.
 * Previews live in PicRecs, which the loader thread fills for the current page and reports cell by
 * cell through OnCellLoaded. Each page change trims PicRecs, repaints the cells and asks the
 * loader for a new pass. One table, commands_, drives both the popup menu and the keys. Leaving
 * for the viewer, the book or the options goes through links_.
 */
#include "views/TfrmRowse.h"

#include <QMouseEvent>
#include <QResizeEvent>
#include <algorithm>

#include "archive/AlbumArchive.h"
#include "gfx/Bitmap.h"
#include "gfx/Canvas.h"
#include "gfx/Draw.h"
#include "platform/Application.h"
#include "platform/Automation.h"
#include "platform/Globals.h"
#include "platform/MenuIcons.h"
#include "platform/PopupMenu.h"
#include "platform/ScreenCursor.h"
#include "platform/ScreenScale.h"
#include "views/ViewMenu.h"

namespace pagora {

namespace {

// The panel and its labels are Qt widgets, laid out in Qt's own (logical)
// pixels, so they keep their size on a scaled screen by themselves.
constexpr QSize kPanelSize(425, 48);
// Label places inside the panel, in its logical pixels.
constexpr QRect kUpRect(256, 6, 47, 13);
constexpr QRect kDownRect(305, 6, 45, 13);
constexpr QRect kCounterRect(352, 5, 71, 13);
constexpr int kLabelFontPixels = 11;
const QColor kLabelColor(0, 128, 0);
const QColor kHotFrame(0, 170, 0);
const QColor kFrame(0, 85, 0);

}  // namespace

// A click is judged from the press and release together by click_, which is handed OnClick to
// call.
void TRowseLabel::mousePressEvent(QMouseEvent* event) {
    click_.PressEvent(event);
}

void TRowseLabel::mouseReleaseEvent(QMouseEvent* event) {
    click_.ReleaseEvent(event, *this, OnClick);
}

// The grid is laid out on the screen's device pixels and is given the form's scaling to size its
// parts. Browsing starts on page 1, so the back label is hidden. With one page or none, the next
// label and item go as well.
TfrmRowse::TfrmRowse(QWidget* owner, int pictureCount, const AlbumArchive* archive,
                     int64_t previewBudget)
    : Form(owner),
      Grid(ScreenDeviceSize().width(), ScreenDeviceSize().height(),
           [this](int pixels) { return Scale().Scaled(pixels); }),
      PicRecs(pictureCount, BrowserGrid::kPerPage, previewBudget),
      pictureCount_(PicRecs.Count()),
      archive_(archive) {
    setWindowTitle(QStringLiteral("-"));
    CellWidth = Grid.CellWidth();
    CellHeight = Grid.CellHeight();
    // The pagora:: qualifier reaches the free function, which the member of the same name would
    // otherwise hide.
    ThumbPageCount = pagora::ThumbPageCount(pictureCount_);
    CreateComponents();
    FormCreate();
    ShowPageCounter();
    lblUp->hide();
    if (ThumbPageCount <= 1) {
        lblDown->hide();
        NDownPage->setEnabled(false);
    }
    // Without an archive there is no loader, and the cells show only their frames.
    if (archive_ != nullptr) {
        Loader =
            std::make_unique<rowse::TLoadThread>(*archive_, PicRecs, ThumbPage, Grid.PreviewBox());
        Loader->CellLoaded = [this](int cell) { OnCellLoaded(cell); };
    }
}

TfrmRowse::~TfrmRowse() {
    ShutDown();
}

// closing_ is set before the loader goes, so a cell report or page request made while it stops is
// ignored.
void TfrmRowse::ShutDown() {
    closing_ = true;
    Loader.reset();
}

void TfrmRowse::CreateComponents() {
    const ScreenScale scale = Scale();
    for (int c = 0; c < BrowserGrid::kPerPage; ++c) {
        auto* cell = new PaintBox(this);
        // Cells are placed at the logical rectangle covering their device-pixel cell. Each handler
        // captures its own index c.
        cell->setGeometry(scale.LogicalCover(Grid.Cell(c)));
        cell->setCursor(Qt::PointingHandCursor);
        cell->OnPaint = [this, c] { CellPaint(c); };
        cell->OnMouseMove = [this, c](int, int) { CellMouseMove(c); };
        cell->OnClick = [this, c] { CellClick(c); };
        cell->OnMouseDown = [this, c](Qt::MouseButton button, int x, int y) {
            CellMouseDown(c, button, x, y);
        };
        Cells[c] = cell;
    }

    PnlBottom = new QWidget(this);
    PnlBottom->resize(kPanelSize);
    PnlBottom->setAutoFillBackground(true);
    // The filter lets a right click on the panel or a label open the menu.
    PnlBottom->installEventFilter(this);
    QFont font(QStringLiteral("MS Sans Serif"));
    font.setPixelSize(kLabelFontPixels);
    font.setBold(true);
    lblUp = new TRowseLabel(PnlBottom);
    lblDown = new TRowseLabel(PnlBottom);
    lblTotalPage = new TRowseLabel(PnlBottom);
    const std::pair<TRowseLabel*, QRect> labels[] = {
        {lblUp, kUpRect}, {lblDown, kDownRect}, {lblTotalPage, kCounterRect}};
    for (const auto& [label, place] : labels) {
        label->setGeometry(place);
        label->setFont(font);
        QPalette colours = label->palette();
        colours.setColor(QPalette::WindowText, kLabelColor);
        label->setPalette(colours);
        label->installEventFilter(this);
    }
    lblUp->setText(QStringLiteral("上一页"));
    lblDown->setText(QStringLiteral("下一页"));
    for (TRowseLabel* label : {lblUp, lblDown})
        label->setCursor(Qt::PointingHandCursor);
    lblUp->OnClick = [this] { lblUpClick(); };
    lblDown->OnClick = [this] { lblDownClick(); };

    const auto run = [this](void (TfrmRowse::*handler)()) {
        return [this, handler] { (this->*handler)(); };
    };
    // Page steps only while their item is enabled, without shift keys.
    commands_ = {
        AlbumModeItem(&NAlbumRowse, run(&TfrmRowse::NAlbumRowseClick)),
        {&NAllScreen,
         QStringLiteral("全屏浏览"),
         QStringLiteral("Full Screen"),
         kIconFullScreen,
         Qt::Key_F12,
         run(&TfrmRowse::NAllScreenClick),
         {AnyShifts(Qt::Key_F12)}},
        {&N5, {}, {}},
        BackItem(&NUpPage, run(&TfrmRowse::NUpPageClick), {{Qt::Key_PageUp}, {Qt::Key_Left}}),
        NextItem(&NDownPage, run(&TfrmRowse::NDownPageClick),
                 {{Qt::Key_PageDown}, {Qt::Key_Right}}),
        {&N6, {}, {}},
        OptionsItem(&NOption, run(&TfrmRowse::NOptionClick)),
        {&N3, {}, {}},
        ExitItem(&NExit, run(&TfrmRowse::NExitClick)),
        {nullptr, {}, {}, -1, Qt::Key_Home, [this] { ShowThumbPage(1); }},
        {nullptr, {}, {}, -1, Qt::Key_End, [this] { ShowThumbPage(ThumbPageCount); }},
    };
    PopupMenu = BuildPopupMenu(this, commands_);
    // The first page has nothing before it.
    NUpPage->setEnabled(false);
    // Applies the current colour now that the panel and labels exist, since SetColor reaches into
    // both.
    SetColor(color_);
}

void TfrmRowse::FormCreate() {
    // English texts replace the Chinese ones only when LanguageFlag is 1.
    if (LanguageFlag != 1)
        return;
    lblUp->setText(QStringLiteral("Back"));
    lblDown->setText(QStringLiteral("Next"));
}

void TfrmRowse::SetColor(const QColor& color) {
    color_ = color;
    QPalette colours = palette();
    colours.setColor(QPalette::Window, color);
    setPalette(colours);
    // The panel shares the form's palette. The labels change only their Window colour so they keep
    // their green text.
    PnlBottom->setPalette(colours);
    // The labels keep their own text colour.
    for (TRowseLabel* label : {lblUp, lblDown, lblTotalPage}) {
        QPalette own = label->palette();
        own.setColor(QPalette::Window, color);
        label->setPalette(own);
    }
    if (isVisible())
        Invalidate();
}

void TfrmRowse::SetMenuImages(const std::vector<QIcon>* images) {
    if (images != nullptr)
        pagora::SetMenuImages(PopupMenu, *images);
}

void TfrmRowse::ShowPageCounter() {
    // Shows, for example, "3/12" on page 3 of 12.
    lblTotalPage->setText(QString::number(ThumbPage.load()) + QStringLiteral("/") +
                          QString::number(ThumbPageCount));
}

void TfrmRowse::ShowBrowser() {
    ShowFullScreen();
    FormShow();
}

void TfrmRowse::FormShow() {
    if (closing_)
        return;
    // Each showing re-trims the previews to the current page and wakes the loader for it.
    PicRecs.Trim(ThumbPage.load());
    if (Loader)
        Loader->RequestPass();
}

void TfrmRowse::resizeEvent(QResizeEvent* event) {
    Form::resizeEvent(event);
    FormResize();
}

void TfrmRowse::FormResize() {
    // Keeps the panel in the form's bottom-right corner after every resize.
    PnlBottom->move(width() - PnlBottom->width(), height() - PnlBottom->height());
}

void TfrmRowse::FormPaint() {
    Canvas& canvas = GetCanvas();
    canvas.BrushColor = color_;
    canvas.BrushClear = false;
    canvas.FillRect(QRect(0, 0, canvas.Width(), canvas.Height()));
}

int TfrmRowse::PictureAt(int c) const {
    // A zero-based picture index. On page 2, cell 0 is picture kPerPage. It can run past the last
    // picture on the final page.
    return (ThumbPage.load() - 1) * BrowserGrid::kPerPage + c;
}

void TfrmRowse::DrawCellFrame(int c, bool hot) {
    Canvas& canvas = Cells[c]->GetCanvas();
    const int right = canvas.Width(), bottom = canvas.Height();
    // The frame is one logical pixel thick, scaled to device pixels and drawn as four edge strips.
    const int line = Scale().Scaled(1);
    const QColor& colour = hot ? kHotFrame : kFrame;
    CanvasBatch batch(canvas);
    canvas.BrushClear = false;
    canvas.BrushColor = colour;
    canvas.FillRect(QRect(0, 0, right, line));
    canvas.FillRect(QRect(0, 0, line, bottom));
    canvas.FillRect(QRect(0, bottom - line, right, line));
    canvas.FillRect(QRect(right - line, 0, line, bottom));
}

void TfrmRowse::CellPaint(int c) {
    Canvas& canvas = Cells[c]->GetCanvas();
    CanvasBatch batch(canvas);
    canvas.BrushClear = false;
    canvas.BrushColor = color_;
    canvas.FillRect(QRect(0, 0, canvas.Width(), canvas.Height()));
    DrawCellFrame(c, c == HotCell.load());
    const int g = PictureAt(c);
    // Cells past the last picture keep only their colour and frame.
    if (g >= pictureCount_)
        return;
    // A preview not yet loaded gives null. The cell is redrawn when OnCellLoaded invalidates it.
    if (const QImage* preview = PicRecs.Get(g))
        canvas.Draw((CellWidth - preview->width()) / 2, (CellHeight - preview->height()) / 2,
                    *preview);
}

void TfrmRowse::CellMouseMove(int c) {
    if (closing_)
        return;
    // The newly hot cell is framed first, then the old one is unframed, and HotCell moves only
    // when the cell changed.
    DrawCellFrame(c, true);
    const int hot = HotCell.load();
    if (hot != c) {
        if (hot >= 0)
            DrawCellFrame(hot, false);
        HotCell.store(c);
    }
    // Empty cells on the last page get the plain arrow cursor.
    Cells[c]->setCursor(PictureAt(c) < pictureCount_ ? Qt::PointingHandCursor : Qt::ArrowCursor);
}

void TfrmRowse::CellClick(int c) {
    const int g = PictureAt(c);
    if (g >= pictureCount_ || closing_)
        return;
    // The viewer counts pictures from 1.
    OpenViewer(g + 1);
}

void TfrmRowse::OpenViewer(int n) {
    if (!links_.ShowViewer)
        return;
    WaitCursor hourglass;
    links_.ShowViewer(n);
}

void TfrmRowse::CellMouseDown(int c, Qt::MouseButton button, int x, int y) {
    if (button != Qt::RightButton)
        return;
    const QRect cell = Grid.Cell(c);
    // The press position is cell-relative, so the cell's origin is added before it is mapped to
    // global coordinates.
    PopupMenu->popup(GlobalFromDevice(QPoint(x + cell.left(), y + cell.top())));
}

void TfrmRowse::FormMouseDown(Qt::MouseButton button, int x, int y) {
    if (button == Qt::RightButton)
        PopupMenu->popup(GlobalFromDevice(QPoint(x, y)));
}

void TfrmRowse::FormSwipe(int direction) {
    // ShowThumbPage handles the result running past either end.
    ShowThumbPage(ThumbPage.load() + direction);
}

bool TfrmRowse::eventFilter(QObject* watched, QEvent* event) {
    // A right click on the panel or its labels opens the menu there.
    if (event->type() == QEvent::MouseButtonPress) {
        auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() == Qt::RightButton) {
            PopupMenu->popup(mouse->globalPosition().toPoint());
            // Returning true consumes the right press, so the panel and labels don't see it.
            return true;
        }
    }
    return Form::eventFilter(watched, event);
}

void TfrmRowse::PageChanged() {
    ShowPageCounter();
    // The panel is repainted at once so the counter and labels change with the page. The cells are
    // only invalidated and paint on the next cycle.
    PnlBottom->repaint();
    for (PaintBox* cell : Cells)
        cell->Invalidate();
    PicRecs.Trim(ThumbPage.load());
    if (Loader)
        Loader->RequestPass();
}

void TfrmRowse::lblDownClick() {
    ShowThumbPage(ThumbPage.load() + 1);
}

void TfrmRowse::lblUpClick() {
    ShowThumbPage(ThumbPage.load() - 1);
}

void TfrmRowse::ShowThumbPage(int page) {
    // The toolbar and the keys call this too, whatever the links show.
    page = std::min(page, ThumbPageCount);
    if (closing_ || page < 1 || page == ThumbPage.load())
        return;
    WaitCursor hourglass;
    ThumbPage.store(page);
    const bool first = page == 1, last = page == ThumbPageCount;
    NUpPage->setEnabled(!first);
    NDownPage->setEnabled(!last);
    lblUp->setVisible(!first);
    lblDown->setVisible(!last);
    PageChanged();
}

void TfrmRowse::OnCellLoaded(int cell) {
    // Reports for indices outside the grid, or arriving after shutdown, are dropped.
    if (closing_ || cell < 0 || cell >= BrowserGrid::kPerPage)
        return;
    PicRecs.Trim(ThumbPage.load());
    Cells[cell]->Invalidate();
}

void TfrmRowse::NAllScreenClick() {
    if (pictureCount_ <= 0 || closing_)
        return;
    // The loader is paused while the viewer takes over. FormShow wakes it again.
    if (Loader)
        Loader->Pause();
    const int hot = HotCell.load();
    // Opens the hot cell's picture, or picture 1 when no cell is hot or the hot cell is empty. On
    // page 3 of a 20-picture album with cell 0 hot and kPerPage 9, n is 19.
    int n = hot >= 0 ? PictureAt(hot) + 1 : 1;
    if (n > pictureCount_)
        n = 1;
    OpenViewer(n);
}

void TfrmRowse::NAlbumRowseClick() {
    // Showing the book comes first, then the loader is paused.
    if (links_.ShowBook)
        links_.ShowBook();
    if (Loader)
        Loader->Pause();
}

void TfrmRowse::NOptionClick() {
    if (links_.ShowOptions)
        links_.ShowOptions(this);
}

void TfrmRowse::NExitClick() {
    if (ProgramStopped())
        return;
    // The wipe runs on the form's canvas: the cells' pictures go onto it first.
    {
        // The cells draw on their own buffers. Copying them onto the form before hiding them makes
        // the wipe start from what the screen showed.
        Canvas& canvas = GetCanvas();
        CanvasBatch batch(canvas);
        for (int c = 0; c < BrowserGrid::kPerPage; ++c) {
            canvas.Draw(Grid.Cell(c).left(), Grid.Cell(c).top(), Cells[c]->BackBuffer());
            Cells[c]->hide();
        }
    }
    PnlBottom->hide();
    BlindsToBlack(GetCanvas(), GetCanvas().Width(), GetCanvas().Height());
    automation::Record("exit");
    // closing_ is set only after the wipe, just before the program ends.
    closing_ = true;
    EndProgram(0);
}

void TfrmRowse::FormKeyDown(int key, Qt::KeyboardModifiers modifiers) {
    RunKey(commands_, key, modifiers);
}

}  // namespace pagora
