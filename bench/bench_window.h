// The hidden window the rendering benchmarks draw in, shared by all of them: opening one per
// run would dominate the short ones. Needs a display (run under xvfb-run).
#pragma once
#if STAVROSKA_HAS_FRONTEND
#include <benchmark/benchmark.h>

#include "engine/frontend/front_end.h"

namespace engine {

// The window at the layout's own 800 x 500, without vsync; nullptr (and the benchmark skipped
// with the reason) when it cannot open.
inline FrontEnd* benchWindow(benchmark::State& state) {
    static FrontEnd* shared = [&]() -> FrontEnd* {
        try {
            FrontEndOptions options;
            options.width = kRenderWidth;  // pictures of the layout's own size: pixels as laid out
            options.height = kRenderHeight;
            options.hidden = true;
            options.vsync = false;
            options.screenshotKey = false;
            return new FrontEnd(options);
        } catch (const std::exception& e) {
            state.SkipWithError(e.what());
            return nullptr;
        }
    }();
    if (!shared) state.SkipWithError("no front end (no display?)");
    return shared;
}

}  // namespace engine
#endif
