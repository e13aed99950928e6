// The window's loop: real time paced into fixed game frames, then one picture per display frame.
#include "app/window_run.h"

#include <iostream>
#include <memory>
#include <string_view>

#include <fmt/format.h>

#include "app/autoplay/auto_player.h"
#include "app/game_session.h"
#include "app/session_summary.h"
#include "app/sound/game_audio.h"
#include "app/window_glfw.h"
#include "platform/audio/openal_output.h"
#include "platform/scene/frame_pacer.h"
#include "render/render_error.h"
#include "render/renderer.h"

namespace app {
namespace {

constexpr glm::ivec2 kWindowSize{1280, 720};

}  // namespace

std::optional<int> RunWindow(const Options& options) {
  std::unique_ptr<GlfwWindow> window;
  std::unique_ptr<render::Renderer> renderer;
  try {
    window = std::make_unique<GlfwWindow>("Oil Site", kWindowSize);
    renderer = std::make_unique<render::Renderer>();
  } catch (const WindowError& failure) {
    std::cerr << fmt::format("oilsite: cannot open a window ({})\n", failure.what());
    return std::nullopt;
  } catch (const render::RenderError& failure) {
    std::cerr << fmt::format("oilsite: the window's OpenGL cannot draw the game ({})\n", failure.what());
    return std::nullopt;
  }

  // A replay plays its frames, then the player takes over.
  std::optional<platform::InputRecording> replay;
  if (!options.replay.empty() && !(replay = LoadRecording(options.replay))) return 2;
  GameSession session(options, AdWatcher::Player, replay ? &replay->settings() : nullptr);
  // With --autoplay the game plays itself while one watches; the window still takes Escape.
  std::optional<AutoPlayer> autoplayer;
  if (options.autoplay) autoplayer.emplace(options.seed);
  auto audio = std::make_unique<GameAudio>(kFrameSeconds);
  audio->PlayThrough(std::make_unique<platform::OpenAlOutput>(
      audio->mixer().sampleRate(), [&session](std::string_view line) { session.log().Write(line); }));
  session.UseAudio(std::move(audio));
  session.ShowEffects();
  platform::FramePacer pacer(kFrameSeconds);
  render::DrawList list;
  double last = window->Time();
  int played = 0;
  while (!window->ShouldClose()) {
    window->PollEvents();
    const double now = window->Time();
    const int frames = pacer.Advance(now - last);
    last = now;
    for (int i = 0; i < frames && !window->ShouldClose(); ++i, ++played) {
      platform::InputFrame input = window->TakeInput();
      if (autoplayer) input = autoplayer->NextFrame(session.scene(), input.screenSize);
      session.RunFrame(replay && !replay->finished() ? replay->Next() : std::move(input));
    }

    const glm::ivec2 size = window->FramebufferSize();
    if (size.x <= 0 || size.y <= 0) {
      // Minimised: nothing to draw, and no vsync to wait on.
      window->WaitEvents(kFrameSeconds);
      continue;
    }
    session.FillDrawList(size, list);
    renderer->Draw(list);
    window->SwapBuffers();
  }
  // The renderer's GL objects go while the window's context is still there.
  renderer.reset();
  PrintSummary(session, played);
  return session.Finish() ? 0 : 1;
}

}  // namespace app
