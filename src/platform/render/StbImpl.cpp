// The one translation unit that compiles the stb single-header libraries we use: rectangle
// packing and TrueType rasterising for the glyph atlases, PNG writing for the headless renderer.
#define STB_RECT_PACK_IMPLEMENTATION
#include <stb/stb_rect_pack.h>
#define STB_TRUETYPE_IMPLEMENTATION
#include <stb/stb_truetype.h>
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>
