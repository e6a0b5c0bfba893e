#pragma once
#include "platform/Program.h"

namespace pelora {

// runProgram for a page (the browser build's main): starts the program, hands its frames to
// the browser's loop and returns at once; 0, or the status start() ended with.
int runProgramInPage(int argc, char** argv, const ProgramHooks& hooks);

}  // namespace pelora
