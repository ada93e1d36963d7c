#pragma once
// Sanitizer builds check for leaks while the GL context is still open: closing it unloads the GL
// driver, and what the driver keeps in its own globals would then look leaked at exit, from a module
// no longer there to name. The check runs once per process; a leak ends the program with the leak
// checker's exit code. Other builds do nothing.
#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

namespace app {

inline void CheckLeaksWhileDriverLoaded() {
#if defined(__SANITIZE_ADDRESS__)
    __lsan_do_leak_check();
#endif
}

}  // namespace app
