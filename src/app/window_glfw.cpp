// GLFW reports its failures through a callback; the last one becomes the reason a window could
// not be made.
#include "app/window_glfw.h"

#include <GLFW/glfw3.h>

#include <algorithm>
#include <array>
#include <optional>
#include <string>
#include <utility>

namespace app {
namespace {

// Shared by the whole process because GLFW's error callback carries no user pointer to reach a
// window object; the constructor reads it when a GLFW call fails.
std::string lastError = "unknown reason";

void OnError(int, const char* description) {
  lastError = description ? description : "unknown reason";
}

// Read both ways: GameKey looks up a press here, and TakeInput polls each entry for held keys. The
// size must match the list, since a spare slot would be a zero pair that TakeInput polls too.
constexpr std::array<std::pair<int, platform::Key>, 12> kKeys{{
    {GLFW_KEY_Q, platform::Key::Q},
    {GLFW_KEY_A, platform::Key::A},
    {GLFW_KEY_W, platform::Key::W},
    {GLFW_KEY_S, platform::Key::S},
    {GLFW_KEY_D, platform::Key::D},
    {GLFW_KEY_E, platform::Key::E},
    {GLFW_KEY_UP, platform::Key::Up},
    {GLFW_KEY_DOWN, platform::Key::Down},
    {GLFW_KEY_LEFT, platform::Key::Left},
    {GLFW_KEY_RIGHT, platform::Key::Right},
    {GLFW_KEY_SPACE, platform::Key::Space},
    {GLFW_KEY_ESCAPE, platform::Key::Escape},
}};

std::optional<platform::Key> GameKey(int glfwKey) {
  const auto found = std::ranges::find(kKeys, glfwKey, &std::pair<int, platform::Key>::first);
  return found == kKeys.end() ? std::nullopt : std::optional(found->second);
}

}  // namespace

GlfwWindow::GlfwWindow(const char* title, glm::ivec2 size) {
  // Set before glfwInit, which GLFW allows, so that a failing init can already leave its reason in
  // lastError.
  glfwSetErrorCallback(OnError);
  if (glfwInit() != GLFW_TRUE) throw WindowError(lastError);
  glfwWindowHint(GLFW_CONTEXT_VERSION_MAJOR, 3);
  glfwWindowHint(GLFW_CONTEXT_VERSION_MINOR, 3);
  glfwWindowHint(GLFW_OPENGL_PROFILE, GLFW_OPENGL_CORE_PROFILE);
  glfwWindowHint(GLFW_OPENGL_FORWARD_COMPAT, GLFW_TRUE);
  glfwWindowHint(GLFW_SAMPLES, 4);
  glfwWindowHint(GLFW_SCALE_TO_MONITOR, GLFW_TRUE);
  window_ = glfwCreateWindow(size.x, size.y, title, nullptr, nullptr);
  if (!window_) {
    // Copied first, as an error raised during glfwTerminate would overwrite lastError. The
    // terminate is needed here because a constructor that throws never reaches the destructor.
    const std::string reason = lastError;
    glfwTerminate();
    throw WindowError(reason);
  }
  glfwSetWindowUserPointer(window_, this);
  glfwSetKeyCallback(window_, OnKey);
  glfwSetMouseButtonCallback(window_, OnMouseButton);
  glfwMakeContextCurrent(window_);
  // Acts on the current context, so it has to follow glfwMakeContextCurrent.
  glfwSwapInterval(1);
}

GlfwWindow::~GlfwWindow() {
  glfwDestroyWindow(window_);
  glfwTerminate();
}

bool GlfwWindow::ShouldClose() const {
  return glfwWindowShouldClose(window_) == GLFW_TRUE;
}

void GlfwWindow::PollEvents() {
  glfwPollEvents();
}

void GlfwWindow::WaitEvents(double seconds) {
  glfwWaitEventsTimeout(seconds);
}

void GlfwWindow::SwapBuffers() {
  glfwSwapBuffers(window_);
}

double GlfwWindow::Time() const {
  return glfwGetTime();
}

glm::ivec2 GlfwWindow::FramebufferSize() const {
  glm::ivec2 size(0);
  glfwGetFramebufferSize(window_, &size.x, &size.y);
  return size;
}

platform::InputFrame GlfwWindow::TakeInput() {
  platform::InputFrame frame;
  // Emptying the list gives each press to one game frame. If two frames are owed after one poll,
  // the second sees no key down, though a key still pressed stays in keysHeld.
  frame.keysDown = std::exchange(keysDown_, {});
  for (const auto& [glfwKey, key] : kKeys)
    if (glfwGetKey(window_, glfwKey) == GLFW_PRESS) frame.keysHeld.push_back(key);
  // A key pressed and let go between two game frames was still held for one of them.
  for (const platform::Key key : frame.keysDown)
    if (std::ranges::find(frame.keysHeld, key) == frame.keysHeld.end()) frame.keysHeld.push_back(key);

  // The latch is taken on the left of the || so that it is cleared even while the button is down;
  // the other way round, it would survive the release and add a held frame.
  frame.pointerHeld = std::exchange(pressLatched_, false) ||
                      glfwGetMouseButton(window_, GLFW_MOUSE_BUTTON_LEFT) == GLFW_PRESS;
  double x = 0.0;
  double y = 0.0;
  glfwGetCursorPos(window_, &x, &y);
  glm::ivec2 windowSize(1);
  glfwGetWindowSize(window_, &windowSize.x, &windowSize.y);
  // With a window 1280 wide and a framebuffer of 2560, the factor is 2 and a cursor at x = 100
  // becomes 200. The floor of 1 prevents division by a zero window size.
  const glm::vec2 toPixels = glm::vec2(FramebufferSize()) / glm::vec2(glm::max(windowSize, glm::ivec2(1)));
  frame.pointerPosition = glm::vec2(static_cast<float>(x), static_cast<float>(y)) * toPixels;
  frame.screenSize = glm::vec2(FramebufferSize());
  return frame;
}

// Key repeats and releases are dropped. Escape both asks the window to close and reaches the game
// as a key.
void GlfwWindow::OnKey(GLFWwindow* handle, int key, int, int action, int) {
  if (action != GLFW_PRESS) return;
  if (key == GLFW_KEY_ESCAPE) glfwSetWindowShouldClose(handle, GLFW_TRUE);
  auto* self = static_cast<GlfwWindow*>(glfwGetWindowUserPointer(handle));
  if (const auto gameKey = GameKey(key)) self->keysDown_.push_back(*gameKey);
}

void GlfwWindow::OnMouseButton(GLFWwindow* handle, int button, int action, int) {
  if (button != GLFW_MOUSE_BUTTON_LEFT || action != GLFW_PRESS) return;
  static_cast<GlfwWindow*>(glfwGetWindowUserPointer(handle))->pressLatched_ = true;
}

}  // namespace app
