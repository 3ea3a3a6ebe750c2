#pragma once

#include <string>
#include <vector>

namespace pagora {

class Canvas;
class Form;

// Which view is in front.
enum class View { None = 0, Book = 1, PictureViewer = 2, Thumbnails = 3 };

// 0 Chinese, 1 English. Set before any window exists.
extern int LanguageFlag;
// Set only by the view switch (book/ViewSwitch.h).
extern View ViewMode;
extern Canvas* ActiveCanvas;
// The album's further music members, in GBK bytes.
extern std::vector<std::string> MusicList;

// The hidden start-up window; closing it ends the program.
extern Form* MainForm;

}  // namespace pagora
