// The offscreen context: made without a display, and a clear error when it cannot be made.
#include <gtest/gtest.h>

#include <string>

#include "render/egl_context.h"
#include "render/gl.h"
#include "render/render_error.h"
#include "render/render_target.h"
#include "render/renderer.h"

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

// The browser build runs the same shaders as GLSL ES 3.00; an ES 3.0 context here proves they build
// and draw the same picture.
TEST(EglContext, TheShadersBuildAndDrawAsOpenGlEs3) {
  const EglContext context(GlVersion{3, 0, true});
  Renderer renderer(ShaderDialect::Es300);
  RenderTarget target({64, 64}, 1);
  target.Bind();
  DrawList list;
  list.camera = Camera::LookAt({0.0f, 2.0f, -4.0f}, glm::vec3(0.0f), {64, 64});
  MeshInstance box;
  box.material.colour = {1.0f, 0.0f, 0.0f, 1.0f};
  list.meshes = {box};
  UiText label;
  label.text = "ES";
  list.ui = {label};
  renderer.Draw(list);
  const glm::u8vec4 middle = target.Read().Pixel(32, 32);
  EXPECT_GT(middle.r, 2 * middle.b);
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

}  // namespace
}  // namespace render
