#pragma once

namespace pagora {

// Closes the start-up window and leaves the message loop with the status; the
// windows and their workers are then taken down in order by their owners.
void EndProgram(int status);

// The same for a stop from outside (a signal): the status stays, whatever
// ending is asked for afterwards.
void StopProgram(int status);

// True once StopProgram was called: the windows' exits then skip their
// closing wipe.
bool ProgramStopped();

// Minimises every shown window of the program.
void MinimizeApplication();

}  // namespace pagora
