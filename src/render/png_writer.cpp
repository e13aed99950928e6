// PNG output through stb_image_write.
#include <stb/stb_image_write.h>

#include "render/image.h"
#include "render/render_error.h"

namespace render {

void WritePng(const Image& image, const std::filesystem::path& file) {
  if (image.width <= 0 || image.height <= 0)
    throw RenderError("cannot write an empty picture to " + file.string());
  // The game's pictures are flat colour: rows stored as they are pack smaller than with the
  // per-row best filter, and take half the time to write (milestone pictures are written in play).
  stbi_write_force_png_filter = 0;
  if (stbi_write_png(file.string().c_str(), image.width, image.height, 4, image.rgba.data(),
                     image.width * 4) == 0) {
    throw RenderError("cannot write the picture to " + file.string());
  }
}

}  // namespace render
