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
    // Every frame's input since the page loaded, as the text `oilsite --replay` plays.
    record() {
      return Module.UTF8ToString(Module._oilsite_record());
    },
    // Saves record() as a file.
    downloadRecording(name = 'oilsite-input.txt') {
      const link = document.createElement('a');
      link.href = URL.createObjectURL(new Blob([oilsite.record()], { type: 'text/plain' }));
      link.download = name;
      link.click();
      URL.revokeObjectURL(link.href);
    },
    // Plays a recording from the start of the site, as `oilsite --replay FILE --hash-every
    // SECONDS` does: { errors: [...], hashes: ['hash T X', ...], frames }.
    replay(text, hashEverySeconds = 0) {
      const size = Module.lengthBytesUTF8(text) + 1;
      const copy = Module._malloc(size);
      try {
        Module.stringToUTF8(text, copy, size);
        return JSON.parse(Module.UTF8ToString(Module._oilsite_replay(copy, hashEverySeconds)));
      } finally {
        Module._free(copy);
      }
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
