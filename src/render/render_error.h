// The renderer's one error type: no GL context, a shader that does not build, a file that cannot be written.
#pragma once

#include <stdexcept>

namespace render {

class RenderError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

}  // namespace render
