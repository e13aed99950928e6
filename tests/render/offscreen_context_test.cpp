// The offscreen context: made without a display, and a clear error when it cannot be made.
#include <gtest/gtest.h>

#include <string>

#include "render/egl_context.h"
#include "render/render_error.h"

namespace render {
namespace {

TEST(EglContext, MakesAContextWithoutADisplay) {
  const EglContext context;
  EXPECT_FALSE(context.RendererName().empty());
}

TEST(EglContext, AVersionTheDriverCannotGiveIsAClearError) {
  try {
    const EglContext context(GlVersion{9, 9});
    FAIL() << "a 9.9 context was made";
  } catch (const RenderError& error) {
    const std::string message = error.what();
    EXPECT_NE(message.find("cannot make an offscreen OpenGL context"), std::string::npos) << message;
    EXPECT_NE(message.find("9.9"), std::string::npos) << message;
  }
}

}  // namespace
}  // namespace render
