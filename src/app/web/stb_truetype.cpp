// The font rasteriser's implementation. The desktop links Debian's compiled stb library; the browser
// build compiles the same header here instead.
#define STB_TRUETYPE_IMPLEMENTATION
#include <stb/stb_truetype.h>
