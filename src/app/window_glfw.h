// The desktop window: an OpenGL 3.3 core context that follows the window's size, with vsync, and
// the player's input read from it. The mouse stands in for a finger; positions are in framebuffer
// pixels, the terms the picture is drawn in, so a high-DPI screen lines the two up.
#pragma once

#include <stdexcept>
#include <vector>

#include <glm/glm.hpp>

#include "platform/input/input.h"

struct GLFWwindow;

namespace app {

class WindowError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class GlfwWindow {
 public:
  // Throws WindowError with the reason when no window can be opened (no display, no GL 3.3).
  GlfwWindow(const char* title, glm::ivec2 size);
  ~GlfwWindow();
  GlfwWindow(const GlfwWindow&) = delete;
  GlfwWindow& operator=(const GlfwWindow&) = delete;

  // Closed by the player (the close button, Escape).
  bool ShouldClose() const;
  void PollEvents();
  // For a minimised window, which has nothing to draw.
  void WaitEvents(double seconds);
  void SwapBuffers();
  // Seconds on a steady clock.
  double Time() const;
  // Zero while minimised.
  glm::ivec2 FramebufferSize() const;

  // The input of one game frame: keys that went down since the last call, keys held now, and the
  // pointer. A click shorter than a game frame still shows as one frame held.
  platform::InputFrame TakeInput();

 private:
  static void OnKey(GLFWwindow* handle, int key, int scancode, int action, int mods);
  static void OnMouseButton(GLFWwindow* handle, int button, int action, int mods);

  GLFWwindow* window_ = nullptr;
  std::vector<platform::Key> keysDown_;
  bool pressLatched_ = false;
};

}  // namespace app
