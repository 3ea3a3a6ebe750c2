#include "book/ViewSwitch.h"

#include "platform/Form.h"
#include "platform/Globals.h"
#include "shell/TfrmToolbar.h"
#include "views/TPicView.h"
#include "views/TfrmRowse.h"

namespace pagora {

TfrmToolbar* ToolbarForm = nullptr;
TVudadezErozNew* BookForm = nullptr;
TPicView* PicViewForm = nullptr;
TfrmRowse* RowseForm = nullptr;

namespace {

void Activate(View view, Form& window) {
    ActiveCanvas = &window.GetCanvas();
    ViewMode = view;
    // The picture tools show only over a picture.
    if (ToolbarForm != nullptr)
        ToolbarForm->SetToolbarShape(view == View::PictureViewer, true);
}

}  // namespace

void ShowBookView(Form& book) {
    book.ShowFullScreen();
    // On the stage the other pages hide with it; as windows of their own
    // the views step aside rather than behind, since a window manager keeps
    // a window's own above it.
    if (PicViewForm != nullptr)
        PicViewForm->hide();
    if (RowseForm != nullptr)
        RowseForm->hide();
    Activate(View::Book, book);
}

void ShowViewerView(int n, ViewerOrigin origin) {
    if (PicViewForm == nullptr)
        return;
    PicViewForm->Tag = origin;
    PicViewForm->ShowPicture(n);
    Activate(View::PictureViewer, *PicViewForm);
}

void ShowBrowserView() {
    if (RowseForm == nullptr)
        return;
    RowseForm->ShowBrowser();
    Activate(View::Thumbnails, *RowseForm);
}

}  // namespace pagora
