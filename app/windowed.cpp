#include <cstdio>

#include "options.h"

namespace app {

int runWindowed(const Options&) {
    std::fprintf(stderr,
                 "stavroska: the window front end is not built into this binary yet; use "
                 "--headless\n");
    return 2;
}

}  // namespace app
