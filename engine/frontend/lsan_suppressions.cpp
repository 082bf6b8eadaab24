// The X11 and Mesa libraries behind SDL's window keep a few allocations until exit that the
// leak checker reports; they are not ours, so every program with a window (the game, the
// windowed tests, the benchmarks) suppresses exactly those libraries (never SDL itself, whose
// surfaces and textures we do own). The front end keeps them loaded until exit so that their
// allocations can be told apart. Without the leak checker this function is never called.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libdbus-1.so\n"
           "leak:libGLX_mesa.so\n"
           "leak:libX11.so\n"
           "leak:swrast_dri.so\n"
           "leak:libLLVM\n";
}
