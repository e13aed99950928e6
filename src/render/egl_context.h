// An OpenGL context with no window and no display: Mesa's surfaceless EGL platform.
#pragma once

#include <string>

namespace render {

struct GlVersion {
  int major = 3;
  int minor = 3;
  bool es = false;  // OpenGL ES, as the browser has it, instead of the desktop core profile
};

// Current on the creating thread for its whole life; draws go into framebuffer objects.
// Throws RenderError with the reason when the machine cannot give such a context.
class EglContext {
 public:
  explicit EglContext(GlVersion version = {});
  ~EglContext();
  EglContext(const EglContext&) = delete;
  EglContext& operator=(const EglContext&) = delete;

  // Cheap when it is current already, so callers can make sure before every frame.
  void MakeCurrent() const;
  // The driver's own name for itself, e.g. "llvmpipe (LLVM 15.0.6, 256 bits)".
  std::string RendererName() const;

 private:
  void* display_ = nullptr;
  void* context_ = nullptr;
};

}  // namespace render
