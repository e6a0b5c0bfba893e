// The program in a page: the browser owns the frame loop, so the program's frames are stepped
// from it (emscripten_set_main_loop) and never wait themselves; main returns at once and the
// page lives on. When the program stops, the page is told (web/glue.js), which writes the last
// save to IndexedDB and says so.
#include "platform/web/Page.h"

#include <emscripten/emscripten.h>

#include <memory>

namespace pelora {

namespace {

// The game's frame rate: the desktop sleeps between its frames to keep it.
constexpr int kFramesPerSecond = 24;

std::unique_ptr<Program> gProgram;

void tellPage(int status) {
    EM_ASM({ if (window.pelora && window.pelora.finished) window.pelora.finished($0); }, status);
}

void frame() {
    if (gProgram->step()) return;
    emscripten_cancel_main_loop();
    const int status = gProgram->finish();
    gProgram.reset();
    tellPage(status);
}

}  // namespace

int runProgramInPage(int argc, char** argv, const ProgramHooks& hooks) {
    auto program = std::make_unique<Program>(hooks);
    if (auto status = program->start(argc, argv)) {
        tellPage(*status);
        return *status;
    }
    gProgram = std::move(program);
    // Timed by the browser's timers at the game's rate, not by every display refresh: a still
    // picture costs next to nothing, as on the desktop.
    emscripten_set_main_loop(frame, 0, 0);
    emscripten_set_main_loop_timing(EM_TIMING_SETTIMEOUT, 1000 / kFramesPerSecond);
    return 0;
}

}  // namespace pelora
