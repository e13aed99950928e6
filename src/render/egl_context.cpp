// Mesa's surfaceless platform needs no X server or GPU; llvmpipe draws on the CPU.
#include "render/egl_context.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>

#include <cstring>
#include <sstream>

#include "render/gl.h"
#include "render/render_error.h"

namespace render {
namespace {

// The default argument reads the error at the call site, before anything else can overwrite it.
[[noreturn]] void Fail(const std::string& what, EGLint error = eglGetError()) {
  std::ostringstream message;
  message << "cannot make an offscreen OpenGL context: " << what << " (EGL error 0x" << std::hex << error
          << ")";
  throw RenderError(message.str());
}

bool HasExtension(const char* list, const char* name) {
  if (list == nullptr) return false;
  const std::size_t length = std::strlen(name);
  for (const char* at = std::strstr(list, name); at != nullptr; at = std::strstr(at + length, name)) {
    const bool startsWord = at == list || at[-1] == ' ';
    const bool endsWord = at[length] == ' ' || at[length] == '\0';
    if (startsWord && endsWord) return true;
  }
  return false;
}

}  // namespace

EglContext::EglContext(GlVersion version) {
  const char* clientExtensions = eglQueryString(EGL_NO_DISPLAY, EGL_EXTENSIONS);
  if (!HasExtension(clientExtensions, "EGL_MESA_platform_surfaceless")) {
    Fail("the EGL library has no surfaceless platform (is Mesa's libegl-mesa0 installed?)");
  }
  EGLDisplay display = eglGetPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
  if (display == EGL_NO_DISPLAY) Fail("no surfaceless display");
  if (eglInitialize(display, nullptr, nullptr) != EGL_TRUE) Fail("the surfaceless display did not start");
  if (!HasExtension(eglQueryString(display, EGL_EXTENSIONS), "EGL_KHR_surfaceless_context")) {
    Fail("the driver cannot make a context current without a surface");
  }
  if (eglBindAPI(EGL_OPENGL_API) != EGL_TRUE) Fail("the driver offers no desktop OpenGL");

  // Frames go into framebuffer objects, so the config only has to allow a context; the default surface
  // type (windows) would match nothing on a surfaceless display.
  const EGLint configAttributes[] = {EGL_RENDERABLE_TYPE, EGL_OPENGL_BIT, EGL_SURFACE_TYPE, EGL_PBUFFER_BIT,
                                     EGL_NONE};
  EGLConfig config = nullptr;
  EGLint configCount = 0;
  if (eglChooseConfig(display, configAttributes, &config, 1, &configCount) != EGL_TRUE || configCount < 1) {
    Fail("no OpenGL configuration");
  }
  // The profile mask means nothing to ES, so there it ends the list early.
  const EGLint contextAttributes[] = {EGL_CONTEXT_MAJOR_VERSION,
                                      version.major,
                                      EGL_CONTEXT_MINOR_VERSION,
                                      version.minor,
                                      version.es ? EGL_NONE : EGL_CONTEXT_OPENGL_PROFILE_MASK,
                                      EGL_CONTEXT_OPENGL_CORE_PROFILE_BIT,
                                      EGL_NONE};
  EGLContext context = eglCreateContext(display, config, EGL_NO_CONTEXT, contextAttributes);
  if (context == EGL_NO_CONTEXT) {
    std::ostringstream what;
    what << "the driver refused an OpenGL " << (version.es ? "ES " : "") << version.major << "."
         << version.minor << (version.es ? "" : " core") << " context";
    Fail(what.str());
  }
  if (eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, context) != EGL_TRUE) {
    const EGLint error = eglGetError();
    eglDestroyContext(display, context);
    Fail("the context could not be made current", error);
  }
  display_ = display;
  context_ = context;
}

EglContext::~EglContext() {
  // The display stays initialised: EGL displays are shared by the whole process, and terminating one
  // under another live context would pull that context's driver away.
  if (eglGetCurrentContext() == context_)
    eglMakeCurrent(display_, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
  eglDestroyContext(display_, context_);
}

void EglContext::MakeCurrent() const {
  if (eglGetCurrentContext() == context_) return;
  if (eglMakeCurrent(display_, EGL_NO_SURFACE, EGL_NO_SURFACE, context_) != EGL_TRUE) {
    Fail("the context could not be made current again");
  }
}

std::string EglContext::RendererName() const {
  const auto* name = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
  return name != nullptr ? name : "unknown";
}

}  // namespace render
