/*
 * Storage and starting values for the shared globals.
 */
#include "platform/Globals.h"

namespace pagora {

int LanguageFlag = 0;
View ViewMode = View::None;
Canvas* ActiveCanvas = nullptr;
std::vector<std::string> MusicList;

Form* MainForm = nullptr;

}  // namespace pagora
