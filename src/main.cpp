#include <iostream>

#include "content/ContentCheck.h"
#include "platform/Program.h"

int main(int argc, char** argv) {
    pelora::ProgramHooks hooks;
    hooks.checkContent = [](const pelora::Options&, const std::string& dir) {
        return pelora::runContentCheck(dir, std::cout, std::cerr);
    };
    return pelora::runProgram(argc, argv, hooks);
}
