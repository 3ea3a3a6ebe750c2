#pragma once

#include <QPointer>
#include <QWidget>
#include <vector>

namespace pagora {

// The program's one top-level window: frameless and full screen. The views
// are its pages, one shown at a time; any other child (the toolbar) stays
// over whichever page shows. A compositor lets no client raise, place or keep
// a window on top, so a view switch only changes the page: no window is
// raised or activated after the first show.
class Stage : public QWidget {
  public:
    Stage();
    ~Stage() override;

    // The page becomes the stage's child if it is not yet, fills the stage,
    // shows under the overlays and takes the keyboard focus; the other pages
    // hide. The stage itself shows full screen the first time.
    void ShowPage(QWidget& page);
    QWidget* CurrentPage() const { return current_; }
    bool IsPage(const QWidget* widget) const;
    // The page the widget is part of, or its own window when it is on no
    // page: whichever receives the keys meant for it.
    QWidget* PageOf(QWidget* widget) const;

  protected:
    void resizeEvent(QResizeEvent* event) override;

  private:
    std::vector<QPointer<QWidget>> pages_;
    QPointer<QWidget> current_;
};

// The stage the forms show on; null where there is none, as in tests of a
// single form, whose forms then are windows of their own.
extern Stage* MainStage;

// The page, or the window, the widget belongs to.
QWidget* PageOrWindow(QWidget* widget);
// What Qt's own dialogs are placed over: the stage once it shows, else none.
QWidget* DialogOwner();

}  // namespace pagora
