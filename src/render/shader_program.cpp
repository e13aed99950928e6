// Shader building with readable failures: the stage, the driver's log.
#include "render/shader_program.h"

#include <string>

#include "render/render_error.h"

namespace render {
namespace {

// Builds a program from two shader bodies by putting the dialect's version lines before each,
// compiling both stages and linking them. Every failure becomes a RenderError carrying the
// driver's log, and shader objects are deleted on the failing paths as well as after a link.
const char* VersionLines(ShaderDialect dialect) {
  switch (dialect) {
    case ShaderDialect::Desktop330:
      return "#version 330 core\n";
    case ShaderDialect::Es300:
      return "#version 300 es\nprecision highp float;\nprecision highp int;\n";
  }
  return "";
}

GLuint CompileStage(GLenum stage, ShaderDialect dialect, const char* body) {
  const GLuint shader = glCreateShader(stage);
  // GL joins the two strings, so the version directive comes first as GLSL requires, and a body
  // must not carry its own.
  const char* parts[] = {VersionLines(dialect), body};
  glShaderSource(shader, 2, parts, nullptr);
  glCompileShader(shader);
  GLint compiled = GL_FALSE;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &compiled);
  if (compiled != GL_TRUE) {
    GLint length = 0;
    glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
    // The reported length includes the terminating zero. A length of 0 still gets one zero byte,
    // and c_str() below ends the message at the terminator.
    std::string log(static_cast<std::size_t>(length > 0 ? length : 1), '\0');
    glGetShaderInfoLog(shader, length, nullptr, log.data());
    glDeleteShader(shader);
    throw RenderError(std::string(stage == GL_VERTEX_SHADER ? "vertex" : "fragment") +
                      " shader does not compile: " + log.c_str());
  }
  return shader;
}

}  // namespace

ShaderDialect NativeDialect() {
#ifdef __EMSCRIPTEN__
  return ShaderDialect::Es300;
#else
  return ShaderDialect::Desktop330;
#endif
}

GlProgram BuildProgram(ShaderDialect dialect, const char* vertexBody, const char* fragmentBody) {
  const GLuint vertex = CompileStage(GL_VERTEX_SHADER, dialect, vertexBody);
  GLuint fragment = 0;
  // The vertex shader is a bare GL name with no owner, so a fragment stage that throws would leak
  // it without this handler.
  try {
    fragment = CompileStage(GL_FRAGMENT_SHADER, dialect, fragmentBody);
  } catch (...) {
    glDeleteShader(vertex);
    throw;
  }
  GlProgram program(glCreateProgram());
  glAttachShader(program.Get(), vertex);
  glAttachShader(program.Get(), fragment);
  glLinkProgram(program.Get());
  // The program keeps what it needs; the stages can go now.
  glDeleteShader(vertex);
  glDeleteShader(fragment);
  GLint linked = GL_FALSE;
  glGetProgramiv(program.Get(), GL_LINK_STATUS, &linked);
  if (linked != GL_TRUE) {
    GLint length = 0;
    glGetProgramiv(program.Get(), GL_INFO_LOG_LENGTH, &length);
    std::string log(static_cast<std::size_t>(length > 0 ? length : 1), '\0');
    glGetProgramInfoLog(program.Get(), length, nullptr, log.data());
    throw RenderError(std::string("shader program does not link: ") + log.c_str());
  }
  return program;
}

GLint UniformLocation(const GlProgram& program, const char* name) {
  const GLint location = glGetUniformLocation(program.Get(), name);
  // GL also answers -1 for a uniform that is declared but does not affect the output, so removing
  // its last use from a shader makes this throw.
  if (location < 0) throw RenderError(std::string("shader has no uniform ") + name);
  return location;
}

}  // namespace render
