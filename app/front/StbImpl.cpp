// The one translation unit that holds the implementations of the stb single-header libraries.
// stb_truetype packs glyphs with stb_rect_pack when it is included first.
#define STB_RECT_PACK_IMPLEMENTATION
#include <stb_rect_pack.h>
#define STB_TRUETYPE_IMPLEMENTATION
#include <stb_truetype.h>
// Decoding is needed only for the built-in window icon, a PNG.
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#include <stb_image.h>
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>
