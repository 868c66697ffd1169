// Leaks the leak checker must not blame on the game: allocations that the system's graphics and desktop
// libraries make once per process and never free (Mesa's GL and EGL drivers, the X11 GL extension, the
// D-Bus connection SDL opens for the desktop). Each pattern matches only frames inside that library, so a
// leak of the game's own still fails. The window tests keep the drivers loaded (PinGraphicsDrivers) so
// that the checker can name them.

extern "C" __attribute__((used, visibility("default"))) const char* __lsan_default_suppressions() {
    return "leak:libdbus-1.so\n"
           "leak:libGLX_mesa.so\n"
           "leak:libEGL_mesa.so\n"
           "leak:libgallium\n"
           "leak:swrast_dri.so\n"
           "leak:libLLVM\n"
           "leak:libxcb-glx.so\n"
           "leak:libX11.so\n";
}
