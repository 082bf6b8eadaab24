// The X11 and Mesa libraries behind SDL's window keep a few allocations until exit that the
// leak checker reports; they are not ours, so the windowed tests suppress exactly those
// libraries (never SDL itself, whose surfaces and textures we do own).
#if STAVROSKA_HAS_FRONTEND
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libdbus-1.so\n"
           "leak:libGLX_mesa.so\n"
           "leak:libX11.so\n"
           "leak:swrast_dri.so\n"
           "leak:libLLVM\n";
}
#endif
