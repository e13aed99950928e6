// Compiles and links GLSL programs whose bodies are shared by desktop GL 3.3 and GLES 3.0 / WebGL2:
// only the version line (and the ES precision lines) differ.
#pragma once

#include "render/gl_objects.h"

namespace render {

enum class ShaderDialect { Desktop330, Es300 };

// The dialect of the GL this binary is built for.
ShaderDialect NativeDialect();

// Throws RenderError with the driver's log when a stage does not compile or the program does not link.
GlProgram BuildProgram(ShaderDialect dialect, const char* vertexBody, const char* fragmentBody);

// Throws RenderError when the program has no such active uniform, which catches a misspelt name at startup.
GLint UniformLocation(const GlProgram& program, const char* name);

}  // namespace render
