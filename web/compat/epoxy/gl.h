#pragma once
// The web has WebGL 2, which is OpenGL ES 3.0 with its functions linked in directly: no loader. The
// two libepoxy queries the GL backend makes are answered for that context.
#include <GLES3/gl3.h>

inline bool epoxy_is_desktop_gl() {
    return false;
}
inline int epoxy_gl_version() {
    return 30;
}
