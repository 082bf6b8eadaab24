// stavroska: reads the options and runs the game headless or in a window.
#include <cstdio>
#include <string>

#include "options.h"

int main(int argc, char** argv) {
    std::string error;
    std::optional<app::Options> options = app::parseOptions(argc - 1, argv + 1, error);
    if (!options) {
        std::fprintf(stderr, "stavroska: %s (see --help)\n", error.c_str());
        return 2;
    }
    if (options->help) {
        std::fputs(app::helpText().c_str(), stdout);
        return 0;
    }
    if (options->version) {
        std::fputs(app::versionText().c_str(), stdout);
        return 0;
    }
    return options->headless ? app::runHeadless(*options) : app::runWindowed(*options);
}
