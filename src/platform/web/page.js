// The page around the game: sizing the canvas, full screen with the keyboard
// lock, the "press a key" notice until sound may start, and what the page's
// tests and figures read (krolanErrors, krolanStats).
(function() {
  'use strict';
  var stage = document.getElementById('stage');
  var canvas = document.getElementById('screen');
  var notice = document.getElementById('notice');
  var status = document.getElementById('status');
  var message = document.getElementById('message');
  var escapeNote = document.getElementById('escape-note');
  var replaying = new URLSearchParams(location.search).has('replay');

  window.krolanErrors = [];
  function recordError(text) {
    window.krolanErrors.push(text);
    message.textContent = text;
  }
  window.addEventListener('error', function(e) { recordError(String(e.message || e)); });
  window.addEventListener('unhandledrejection', function(e) { recordError(String(e.reason)); });

  // The largest 4:3 rectangle in the stage; the canvas behind it holds the
  // smallest whole multiple of 320 x 200 that is at least as large in device
  // pixels.
  function layout() {
    var full = document.fullscreenElement === stage || document.webkitFullscreenElement === stage;
    var w = full ? window.innerWidth : stage.clientWidth;
    var h = full ? window.innerHeight : stage.clientHeight;
    if (w <= 0 || h <= 0) return;
    if (w * 3 >= h * 4) { w = Math.floor(h * 4 / 3); } else { h = Math.floor(w * 3 / 4); }
    canvas.style.width = w + 'px';
    canvas.style.height = h + 'px';
    var ratio = window.devicePixelRatio || 1;
    var kx = Math.max(1, Math.min(12, Math.ceil(w * ratio / 320)));
    var ky = Math.max(1, Math.min(12, Math.ceil(h * ratio / 200)));
    if (canvas.width !== kx * 320 || canvas.height !== ky * 200) {
      canvas.width = kx * 320;
      canvas.height = ky * 200;
      redraw();
    }
  }

  function redraw() {
    var picture = Module.krolanPicture;
    if (!picture) return;
    var context = canvas.getContext('2d', {alpha: false});
    context.imageSmoothingEnabled = false;
    context.drawImage(picture, 0, 0, canvas.width, canvas.height);
  }

  // Browsers take Escape to leave full screen. Where the keyboard lock is
  // offered (Chromium-based browsers, on a page served over https or from
  // this machine), the page keeps Escape while in full screen, so it reaches
  // the game's pause menu, and holding Escape leaves full screen instead.
  // Elsewhere Escape leaves full screen and the game does not see it.
  var keyboardLocked = false;
  function describeEscape() {
    var full = !!(document.fullscreenElement || document.webkitFullscreenElement);
    window.krolanKeyboardLocked = full && keyboardLocked;
    if (!full) {
      escapeNote.textContent = '';
    } else if (keyboardLocked) {
      escapeNote.textContent = 'Full screen: Escape opens the pause menu; hold Escape to leave full screen.';
    } else {
      escapeNote.textContent = 'Full screen: this browser takes Escape to leave full screen. ' +
                               'Press Escape again for the pause menu, or use F11 or Alt+Enter.';
    }
  }

  function enterFullScreen() {
    var request = stage.requestFullscreen || stage.webkitRequestFullscreen;
    if (!request) return;
    var result = request.call(stage);
    var lock = function() {
      if (!navigator.keyboard || !navigator.keyboard.lock) { describeEscape(); return; }
      navigator.keyboard.lock(['Escape']).then(function() {
        keyboardLocked = true;
        describeEscape();
      }, function() {
        keyboardLocked = false;
        describeEscape();
      });
    };
    if (result && result.then) result.then(lock, function() {}); else lock();
  }

  function leaveFullScreen() {
    if (navigator.keyboard && navigator.keyboard.unlock) navigator.keyboard.unlock();
    keyboardLocked = false;
    var exit = document.exitFullscreen || document.webkitExitFullscreen;
    if (exit) {
      var result = exit.call(document);
      if (result && result.catch) result.catch(function() {});
    }
  }

  function toggleFullScreen() {
    if (document.fullscreenElement || document.webkitFullscreenElement) {
      leaveFullScreen();
    } else {
      enterFullScreen();
    }
  }

  ['fullscreenchange', 'webkitfullscreenchange'].forEach(function(type) {
    document.addEventListener(type, function() {
      if (!document.fullscreenElement && !document.webkitFullscreenElement) {
        if (navigator.keyboard && navigator.keyboard.unlock) navigator.keyboard.unlock();
        keyboardLocked = false;
      }
      describeEscape();
      layout();
    });
  });

  document.getElementById('fullscreen').addEventListener('click', function(e) {
    toggleFullScreen();
    e.currentTarget.blur();  // Enter and the arrows belong to the game
    canvas.focus();
  });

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
        if (pictures === 1) {
          window.krolanFirstPicture = performance.now();
          updateNotice();
        }
      },
      audioState: function(state) {
        audio = state;
        updateNotice();
      },
      toggleFullScreen: toggleFullScreen,
      showMessage: function(text, caption) { message.textContent = caption + ': ' + text; },
      ended: function(exitCode) {
        if (replaying) return;
        status.textContent = 'The game has ended. Reload the page to play again.';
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

  window.addEventListener('resize', layout);
  if (window.ResizeObserver) new ResizeObserver(layout).observe(stage);
  layout();
  updateNotice();
  canvas.focus();
})();
