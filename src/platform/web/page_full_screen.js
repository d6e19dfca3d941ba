// Full screen, with the keyboard lock that keeps Escape for the game where the browser offers it.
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
