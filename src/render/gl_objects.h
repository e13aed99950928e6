// Owning wrappers for GL object names, so every buffer, texture and program is freed exactly once.
#pragma once

#include <utility>

#include "render/gl.h"

namespace render {

// A kind of object whose names GL hands out and takes back in batches (glGenBuffers and
// glDeleteBuffers, and so on); the wrappers only ever ask for one.
template <void (*GenerateNames)(GLsizei, GLuint*), void (*DeleteNames)(GLsizei, const GLuint*)>
struct GeneratedKind {
  static GLuint Generate() {
    GLuint name = 0;
    GenerateNames(1, &name);
    return name;
  }
  static void Delete(GLuint name) { DeleteNames(1, &name); }
};

// Programs are made by glCreateProgram, which BuildProgram calls once it has the stages.
struct ProgramKind {
  static void Delete(GLuint name) { glDeleteProgram(name); }
};

// Kind says how names of one kind are made and freed; zero means "no object", as it does for GL itself.
template <typename Kind>
class GlName {
 public:
  GlName() = default;
  explicit GlName(GLuint name) : name_(name) {}
  GlName(GlName&& other) noexcept : name_(std::exchange(other.name_, 0)) {}
  GlName& operator=(GlName&& other) noexcept {
    if (this != &other) {
      Reset();
      name_ = std::exchange(other.name_, 0);
    }
    return *this;
  }
  GlName(const GlName&) = delete;
  GlName& operator=(const GlName&) = delete;
  ~GlName() { Reset(); }

  // A fresh object, for the kinds whose names GL generates.
  static GlName Generate() { return GlName(Kind::Generate()); }

  GLuint Get() const { return name_; }

 private:
  void Reset() {
    if (name_ != 0) Kind::Delete(name_);
    name_ = 0;
  }

  GLuint name_ = 0;
};

using GlBuffer = GlName<GeneratedKind<glGenBuffers, glDeleteBuffers>>;
using GlVertexArray = GlName<GeneratedKind<glGenVertexArrays, glDeleteVertexArrays>>;
using GlTexture = GlName<GeneratedKind<glGenTextures, glDeleteTextures>>;
using GlFramebuffer = GlName<GeneratedKind<glGenFramebuffers, glDeleteFramebuffers>>;
using GlRenderbuffer = GlName<GeneratedKind<glGenRenderbuffers, glDeleteRenderbuffers>>;
using GlProgram = GlName<ProgramKind>;

}  // namespace render
