// The implementations of the stb image reader and writer and the Vorbis decoder for the web build (the
// desktop build links Debian's libstb, which holds the same code).
#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image.h>
#include <stb/stb_image_write.h>
#include <stb/stb_vorbis.h>
