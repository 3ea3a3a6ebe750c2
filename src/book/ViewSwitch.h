#pragma once

namespace pagora {

class Form;
class TfrmRowse;
class TfrmToolbar;
class TPicView;
class TVudadezErozNew;
enum class ViewerOrigin;

// The program's top windows; null while they do not exist.
extern TfrmToolbar* ToolbarForm;
extern TVudadezErozNew* BookForm;
extern TPicView* PicViewForm;
extern TfrmRowse* RowseForm;

// The one way a view comes to the front: it is shown, and ViewMode,
// ActiveCanvas and the toolbar's shape follow it. How a view is shown lives
// here alone.

// The book full screen; the other views step aside.
void ShowBookView(Form& book);
// The picture viewer on picture n, remembering where it was opened from.
void ShowViewerView(int n, ViewerOrigin origin);
// The thumbnail browser, its page filled.
void ShowBrowserView();

}  // namespace pagora
