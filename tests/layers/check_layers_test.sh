#!/usr/bin/env bash
# scripts/check-layers on tiny trees: each case writes a few one-line files and names what the check
# must print, or "passes" for a tree it must accept.
#   check_layers_test.sh CHECK_LAYERS
set -euo pipefail
check="$1"
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

failures=0
# expect NAME EXPECTED FILE=INCLUDE...: the tree of FILEs, each including its INCLUDE.
expect() {
  local name="$1" expected="$2"
  shift 2
  local tree="$scratch/$name"
  for entry in "$@"; do
    mkdir -p "$(dirname "$tree/${entry%%=*}")"
    echo "#include ${entry#*=}" >>"$tree/${entry%%=*}"
  done
  local output status=0
  output=$("$check" "$tree" 2>&1) || status=$?
  if [ "$expected" = passes ]; then
    [ "$status" -eq 0 ] && return
  elif [ "$status" -ne 0 ] && grep -qF -- "$expected" <<<"$output"; then
    return
  fi
  echo "FAIL $name: expected \"$expected\", got status $status:"
  sed 's/^/    /' <<<"$output"
  failures=$((failures + 1))
}

# Every layer reaching down, and the app reaching everything.
expect downward passes \
  'platform/core/ref.h="platform/routines/routine.h"' \
  'game/fuel/pump.h="platform/core/ref.h"' \
  'game/fuel/pump.cpp="game/fuel/pump.h"' \
  'render/renderer.cpp="platform/core/ref.h"' \
  'app/main.cpp="render/renderer.h"' \
  'app/run.cpp=<game/fuel/pump.h>' \
  'platform/scene/scene.cpp=<vector>' \
  'app/game_scene.cpp="embedded/oil_site.h"'
expect platform_includes_game 'platform/core/ref.h:1: platform includes game/fuel/pump.h' \
  'platform/core/ref.h="game/fuel/pump.h"'
expect platform_includes_app 'platform/scene/host.cpp:1: platform includes app/options.h' \
  'platform/scene/host.cpp=<app/options.h>'
expect game_includes_render 'game/fuel/pump.cpp:1: game includes render/renderer.h' \
  'game/fuel/pump.cpp="render/renderer.h"'
expect game_includes_app 'game/fuel/pump.h:1: game includes app/options.h' \
  'game/fuel/pump.h="app/options.h"'
expect render_includes_game 'render/scene_view.cpp:1: render includes game/fuel/pump.h' \
  'render/scene_view.cpp="game/fuel/pump.h"'
expect render_includes_app 'render/renderer.h:1: render includes app/options.h' \
  'render/renderer.h=  <app/options.h>'
expect file_outside_the_layers 'tools/helper.cpp: in no known layer' \
  'tools/helper.cpp="platform/core/ref.h"'
# Part folders of the engine: headers must not loop, sources may reach back.
expect header_loop 'platform/scene/scene.h:1: scene includes platform/core/ref.h' \
  'platform/core/ref.h="platform/scene/scene.h"' \
  'platform/scene/scene.h="platform/core/ref.h"'
expect source_reaches_back passes \
  'platform/core/ref.cpp="platform/scene/scene.h"' \
  'platform/scene/scene.h="platform/core/ref.h"'

[ "$failures" -eq 0 ] || exit 1
echo "check-layers test: every case as expected"
