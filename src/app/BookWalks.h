#pragma once

namespace pagora {

class TVudadezEroz;

// Once the book is first painted: its picture saved and the walk run that the
// automation's environment asks for (see platform/Automation.h), through the
// book's and the views' public commands.
void AutomateBook(TVudadezEroz& book);

}  // namespace pagora
