#include "platform/Program.h"

int main(int argc, char** argv) {
    pelora::ProgramHooks hooks;
    return pelora::runProgram(argc, argv, hooks);
}
