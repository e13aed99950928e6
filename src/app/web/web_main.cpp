// The browser entry: starts the game in the page's canvas, runs one frame per animation frame, pauses
// while the tab is hidden, and gives the page its read-out (oilsite_state).
#include <emscripten.h>
#include <emscripten/html5.h>

#include <exception>
#include <memory>
#include <string>

#include "app/web/web_game.h"

namespace {

std::unique_ptr<app::WebGame> webGame;
std::string lastState;
std::string lastRecording;
std::string lastReplay;

// clang-format off
EM_JS(void, TellPage, (const char* event, const char* detail), {
  if (window.oilsitePage) window.oilsitePage.on(UTF8ToString(event), UTF8ToString(detail));
});

// The page's address asks for the demo ads with "?demo-ads", as the desktop's --demo-ads does.
EM_JS(bool, PageWantsDemoAds, (), {
  return new URLSearchParams(window.location.search).has("demo-ads");
});

// "?still" holds the site as it loaded, for comparing the page's picture with the desktop's.
EM_JS(bool, PageWantsStill, (), {
  return new URLSearchParams(window.location.search).has("still");
});
// clang-format on

EM_BOOL OnVisibility(int, const EmscriptenVisibilityChangeEvent* event, void*) {
  webGame->SetHidden(event->hidden != 0);
  return EM_FALSE;
}

void Frame() {
  const bool first = !webGame->hasDrawn();
  webGame->Frame(emscripten_get_now());
  if (first && webGame->hasDrawn()) TellPage("first-frame", "");
}

}  // namespace

extern "C" {

// JSON, valid until the next call; "null" before the game runs.
EMSCRIPTEN_KEEPALIVE const char* oilsite_state() {
  lastState = webGame ? webGame->State() : "null";
  return lastState.c_str();
}

// The page's input recording so far; valid until the next call.
EMSCRIPTEN_KEEPALIVE const char* oilsite_record() {
  lastRecording = webGame ? webGame->Recording() : "";
  return lastRecording.c_str();
}

// Replays a recording (see WebGame::Replay); JSON, valid until the next call.
EMSCRIPTEN_KEEPALIVE const char* oilsite_replay(const char* recording, double hashEvery) {
  lastReplay = webGame ? webGame->Replay(recording, hashEvery) : R"({"errors":["the game is not running"]})";
  return lastReplay.c_str();
}
// The page calls this at the player's first touch, click or key.
EMSCRIPTEN_KEEPALIVE void oilsite_start_sound() {
  if (webGame) webGame->StartSound();
}

}  // extern "C"

int main() {
  try {
    webGame = std::make_unique<app::WebGame>("#canvas", PageWantsDemoAds());
    if (PageWantsStill()) webGame->HoldStill();
  } catch (const std::exception& error) {
    TellPage("fatal", error.what());
    return 1;
  }
  emscripten_set_visibilitychange_callback(nullptr, EM_FALSE, OnVisibility);
  emscripten_set_main_loop(Frame, 0, false);
  return 0;
}
