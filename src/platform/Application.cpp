/*
 * Ends the program's message loop, and a stop from outside fixes the status for good.
 */
#include "platform/Application.h"

#include <QApplication>
#include <QWidget>

#include "platform/Form.h"
#include "platform/Globals.h"

namespace pagora {

namespace {

bool stopped = false;

}  // namespace

void EndProgram(int status) {
    if (stopped)
        return;
    if (MainForm != nullptr)
        MainForm->close();
    QCoreApplication::exit(status);
}

void StopProgram(int status) {
    EndProgram(status);
    // The flag is set after EndProgram, so this call still runs and every later one returns at
    // once.
    stopped = true;
}

bool ProgramStopped() {
    return stopped;
}

void MinimizeApplication() {
    for (QWidget* window : QApplication::topLevelWidgets())
        if (window->isVisible() && window->isWindow())
            window->showMinimized();
}

}  // namespace pagora
