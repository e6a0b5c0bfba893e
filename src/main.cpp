#include <malloc.h>

#include <iostream>

#include "content/ContentCheck.h"
#include "device/DeploymentKeys.h"
#include "platform/Program.h"
#ifdef __EMSCRIPTEN__
#include "platform/web/Page.h"
#endif

int main(int argc, char** argv) {
    // Decoded pictures come and go in blocks of a few megabytes. Left to itself glibc raises its
    // mmap threshold after the first free and then keeps such blocks in the heap for good; a
    // fixed threshold hands them back to the system when their textures are released.
    mallopt(M_MMAP_THRESHOLD, 1 << 20);
    pelora::ProgramHooks hooks;
    hooks.checkContent = [](const pelora::Options&, const std::string& dir) {
        return pelora::runContentCheck(dir, std::cout, std::cerr);
    };
    hooks.deploymentKeys = pelora::gameDeploymentKeys();
#ifdef __EMSCRIPTEN__
    // In a page the browser runs the frames: main starts the game and returns.
    return pelora::runProgramInPage(argc, argv, hooks);
#else
    return pelora::runProgram(argc, argv, hooks);
#endif
}
