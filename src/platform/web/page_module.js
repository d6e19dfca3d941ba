// The "press a key" notice, the Module the game's script reads, and what the page's tests and figures read.
var audio = 'none';
var pictures = 0;
function updateNotice() {
  if (replaying) {
    notice.classList.add('hidden');
  } else if (pictures === 0) {
    notice.textContent = 'Loading\u2026';
    notice.classList.remove('hidden');
  } else if (audio === 'suspended') {
    notice.textContent = 'Press a key or click for sound';
    notice.classList.remove('hidden');
  } else {
    notice.classList.add('hidden');
  }
}

window.Module = {
  canvas: canvas,
  print: function(text) { console.log(text); },
  printErr: function(text) { console.warn(text); },
  onAbort: function(what) { recordError('The game stopped: ' + what); },
  setStatus: function(text) { status.textContent = text; },
  krolanPage: {
    presented: function() {
      pictures += 1;
      window.krolanPictures = pictures;
      if (pictures === 1) {
        window.krolanFirstPicture = performance.now();
        updateNotice();
      }
    },
    audioState: function(state) {
      audio = state;
      updateNotice();
    },
    // The line is told after the pass whose picture is on the canvas
    // already, or while nothing runs: either way it shows at once.
    statusBar: function(text, pixels, width, height) {
      showStatusLine({text: text, pixels: pixels, width: width, height: height});
    },
    toggleFullScreen: toggleFullScreen,
    upright: function() { return touchOn && portrait && portrait.matches; },
    showMessage: function(text, caption) { message.textContent = caption + ': ' + text; },
    line: function(text) { message.textContent = text; },
    // One line about the browser's storage; the game plays on.
    storageNote: function(text) {
      window.krolanStorageNote = text;
      message.textContent = text;
    },
    ended: function(exitCode) {
      if (replaying) return;
      status.textContent = viewing ? 'The viewer has closed. Reload the page to watch the replay again.'
                                   : 'The game has ended. Reload the page to play again.';
    },
  },
};

// Counters for the figures: passes of the main loop, frames drawn, and the
// turns the loop gave the page.
window.krolanStats = function() {
  var stat = Module.calledRun && Module._kv_stat;
  if (!stat) return null;
  return {passes: stat(0), flips: stat(1), yields: stat(2), yieldMs: stat(3),
          stepMeanUs: stat(4), stepDeviationUs: stat(5), stepLongestUs: stat(6),
          now: performance.now(), audio: audio};
};

// The game's state in the replay tool's JSON, for the page's tests.
window.krolanState = function() {
  return Module.calledRun && Module._kv_state ? JSON.parse(Module.UTF8ToString(Module._kv_state())) : null;
};

// The site is kept for visits without the network (service_worker.js). A
// page that cannot have a worker (an address that is not secure) plays all
// the same, from the network.
window.krolanOffline = 'none';
if ('serviceWorker' in navigator) {
  navigator.serviceWorker.register('service_worker.js').then(function(registration) {
    return navigator.serviceWorker.ready;
  }).then(function() {
    window.krolanOffline = 'ready';
  }, function(e) {
    window.krolanOffline = 'failed';
    message.textContent = 'This page cannot be kept for playing offline: ' + (e && e.message || e);
  });
}

// The F1 panel: open or not, its row, whether it waits for a key.
window.krolanPanel = function() {
  return Module.calledRun && Module._kv_panel ? JSON.parse(Module.UTF8ToString(Module._kv_panel())) : null;
};
