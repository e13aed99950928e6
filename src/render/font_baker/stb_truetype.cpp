// The font rasteriser's implementation for the font baker built with emscripten. The desktop links
// Debian's compiled stb library instead.
#define STB_TRUETYPE_IMPLEMENTATION
#include <stb/stb_truetype.h>
