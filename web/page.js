// Starts the game in the page: checks for WebGL2, shows progress until the first frame, reports a
// failure in words, and gives tests a read-out of the game (window.oilsite).
(function () {
  'use strict';
  const canvas = document.getElementById('canvas');
  const status = document.getElementById('status');
  const statusText = document.getElementById('status-text');
  const noWebGL2 = 'Oil Site needs WebGL 2, which this browser does not offer. ' +
      'Try a current Chrome, Firefox or Safari, or turn on hardware acceleration.';

  function showProblem(message) {
    statusText.textContent = message;
    status.classList.remove('hidden');
    status.classList.add('error');
  }

  const oilsite = {
    // Milliseconds after navigation: the wasm compiled and ready to start, and the first picture.
    runtimeReadyMs: null,
    firstFrameMs: null,
    // The game's state as JSON-derived data; null until the game runs.
    state() {
      if (!window.Module || !Module.calledRun) return null;
      return JSON.parse(Module.UTF8ToString(Module._oilsite_state()));
    },
  };
  window.oilsite = oilsite;

  // The game calls this from its frame loop.
  window.oilsitePage = {
    on(event, detail) {
      if (event === 'first-frame') {
        oilsite.firstFrameMs = performance.now();
        status.classList.add('hidden');
      } else if (event === 'fatal') {
        showProblem(detail.includes('WebGL2') ? noWebGL2 : 'Oil Site could not start: ' + detail);
      }
    },
  };

  if (typeof WebGL2RenderingContext === 'undefined') {
    showProblem(noWebGL2);
    return;
  }
  // Browsers let a page play sound only after the player's first touch, click or key.
  const startSound = () => {
    if (!window.Module || !Module.calledRun) return;
    Module._oilsite_start_sound();
    for (const type of ['pointerdown', 'touchstart', 'keydown']) window.removeEventListener(type, startSound, true);
  };
  for (const type of ['pointerdown', 'touchstart', 'keydown']) window.addEventListener(type, startSound, true);
  // A long press would open the page's menu over the game.
  canvas.addEventListener('contextmenu', (event) => event.preventDefault());

  window.Module = {
    canvas,
    print: (text) => console.log(text),
    printErr: (text) => console.warn(text),
    onAbort: (what) => showProblem('Oil Site stopped: ' + what),
    onRuntimeInitialized: () => { oilsite.runtimeReadyMs = performance.now(); },
  };
  const script = document.createElement('script');
  script.src = 'oilsite.js';
  script.async = true;
  script.onerror = () => showProblem('Oil Site could not be loaded. Check the connection and reload.');
  document.body.appendChild(script);
})();
