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
  // A replay link is watched in the game's viewer; with &fast (or a dump
  // list) it is only played through for its verdict, unseen.
  var params = new URLSearchParams(location.search);
  var viewing = !!params.get('replay') && !params.has('fast') && !params.has('dump');
  var replaying = params.has('replay') && !viewing;
  var viewerBar = document.getElementById('viewer-bar');
  if (viewing) {
    document.getElementById('viewer-keys').hidden = false;
    document.getElementById('viewer-buttons').hidden = false;
    document.documentElement.classList.add('viewing');
  }
  // The viewer's buttons press its keys.
  Array.prototype.forEach.call(document.querySelectorAll('#viewer-buttons button'), function(button) {
    button.addEventListener('click', function(e) {
      e.currentTarget.blur();  // the keys belong to the game
      canvas.focus();
      if (Module.calledRun && Module._kv_viewer_key) Module._kv_viewer_key(Number(button.dataset.key));
    });
  });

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
    placeStatusBar(w, h);
    var width = full ? window.innerWidth : stage.clientWidth;
    var height = full ? window.innerHeight : stage.clientHeight;
    placeButtons(width, height, (width - w) / 2, (height - h) / 2, w, h);
    var ratio = window.devicePixelRatio || 1;
    var kx = Math.max(1, Math.min(12, Math.ceil(w * ratio / 320)));
    var ky = Math.max(1, Math.min(12, Math.ceil(h * ratio / 200)));
    if (canvas.width !== kx * 320 || canvas.height !== ky * 200) {
      canvas.width = kx * 320;
      canvas.height = ky * 200;
      redraw();
    }
  }

  // The viewer's status line -------------------------------------------------
  // As on the desktop: a thin bar the picture's width under it, the game's
  // small font in it enlarged by a whole factor with hard edges.
  var statusLine = {text: '', pixels: null, width: 0, height: 0};
  window.krolanStatusBar = '';

  function placeStatusBar(w, h) {
    var ratio = window.devicePixelRatio || 1;
    var barHeight = Math.max(9, Math.round(h / 28));
    // Filling a touch screen, the picture leaves the bar its room at the foot.
    if (touchOn && viewing) {
      barHeight = Math.max(9, Math.round(window.innerHeight / 28));
      var bottom = barHeight + 'px';
      if (stage.style.bottom !== bottom) {
        stage.style.bottom = bottom;
        setTimeout(layout, 0);
      }
    }
    viewerBar.style.width = w + 'px';
    viewerBar.style.height = barHeight + 'px';
    var width = Math.max(1, Math.round(w * ratio)), height = Math.max(1, Math.round(barHeight * ratio));
    if (viewerBar.width !== width || viewerBar.height !== height) {
      viewerBar.width = width;
      viewerBar.height = height;
    }
    drawStatusBar();
  }

  function drawStatusBar() {
    var line = statusLine;
    viewerBar.hidden = !line.text;
    if (!line.text || !line.pixels) return;
    var context = viewerBar.getContext('2d', {alpha: false});
    context.fillStyle = '#202020';
    context.fillRect(0, 0, viewerBar.width, viewerBar.height);
    var glyphs = document.createElement('canvas');
    glyphs.width = line.width;
    glyphs.height = line.height;
    var image = new ImageData(new Uint8ClampedArray(line.pixels), line.width, line.height);
    glyphs.getContext('2d').putImageData(image, 0, 0);
    var scale = Math.max(1, Math.floor(viewerBar.height / line.height));
    context.imageSmoothingEnabled = false;
    context.drawImage(glyphs, 4 * scale, Math.floor((viewerBar.height - scale * line.height) / 2),
                      line.width * scale, line.height * scale);
  }

  function showStatusLine(line) {
    statusLine = line;
    window.krolanStatusBar = line.text;
    drawStatusBar();
  }

  // Touch controls -------------------------------------------------------------
  // A stick under the left thumb, centred where it lands, and buttons under the
  // right one. They hold the game's own keys (the arrows, Control, Shift,
  // Escape, Enter) beside the keyboard and controllers. The buttons stand in
  // the letterbox beside the picture when there is room, else over its lower
  // right corner; never over the top rows, where the score and lives are.
  var KEY_LEFT = 37, KEY_UP = 38, KEY_RIGHT = 39, KEY_DOWN = 40;
  var HUD_ROWS = 24 / 200;
  var touchLayer = document.getElementById('touch');
  var buttons = Array.prototype.slice.call(touchLayer.querySelectorAll('.button'));
  var stickBase = touchLayer.querySelector('.stick.base');
  var stickKnob = touchLayer.querySelector('.stick.knob');
  var touchOn = false;
  var picture = {left: 0, top: 0, width: 0, height: 0, size: 64};

  function useTouch() {
    if (touchOn) return;
    touchOn = true;
    document.documentElement.classList.add('touch');
    window.krolanTouch = true;
    layout();
  }
  window.addEventListener('touchstart', useTouch, {capture: true, passive: true});
  // Turned upright the game is held (the notice covers it), as in the background.
  var portrait = window.matchMedia ? window.matchMedia('(orientation: portrait)') : null;
  if (portrait) portrait.addEventListener('change', function() {
    if (Module.calledRun && Module._kv_page_changed) Module._kv_page_changed();
  });

  function touchKey(code, held) {
    if (Module.calledRun && Module._kv_touch_key) Module._kv_touch_key(code, held ? 1 : 0);
  }

  function place(element, x, y, size) {
    element.style.left = Math.round(x) + 'px';
    element.style.top = Math.round(y) + 'px';
    element.style.width = element.style.height = Math.round(size) + 'px';
  }

  // By their order in the page: pause, Enter, weapon, fire.
  function placeButtons(width, height, left, top, w, h) {
    picture = {left: left, top: top, width: w, height: h};
    var margin = 8;
    var gap = width - (left + w);
    var size = Math.max(44, Math.min(96, Math.min(width, height) / 5));
    if (gap >= 44 + 2 * margin) {
      // One column in the letterbox, fire at the bottom.
      size = Math.min(size, gap - 2 * margin, (height - 5 * margin) / 4);
      var x = left + w + (gap - size) / 2;
      buttons.forEach(function(b, n) {
        place(b, x, height - margin - (buttons.length - n) * (size + margin) + margin, size);
      });
    } else {
      // Two by two over the picture's lower right corner, below the top rows.
      var room = top + h - (top + h * HUD_ROWS) - 3 * margin;
      size = Math.min(size, room / 2);
      var right = width - margin - size, bottom = Math.min(height, top + h) - margin - size;
      place(buttons[0], right - size - margin, bottom - size - margin, size);
      place(buttons[1], right, bottom - size - margin, size);
      place(buttons[2], right - size - margin, bottom, size);
      place(buttons[3], right, bottom, size);
    }
    picture.size = size;
  }

  var holders = new Map();  // touch identifier -> the button it holds
  var stick = null;         // {id, x, y, keys}

  function buttonAt(x, y) {
    for (var i = 0; i < buttons.length; ++i) {
      var r = buttons[i].getBoundingClientRect();
      var cx = r.left + r.width / 2, cy = r.top + r.height / 2;
      var reach = r.width / 2 + 6;  // a little past the ring still counts
      if ((x - cx) * (x - cx) + (y - cy) * (y - cy) <= reach * reach) return buttons[i];
    }
    return null;
  }

  function holdButton(button, by) {
    holders.set(by, button);
    button.classList.add('held');
    touchKey(Number(button.dataset.key), true);
  }

  function releaseButton(by) {
    var button = holders.get(by);
    holders.delete(by);
    var still = false;
    holders.forEach(function(b) { if (b === button) still = true; });
    if (!still) {
      button.classList.remove('held');
      touchKey(Number(button.dataset.key), false);
    }
  }

  // Eight ways, by which eighth of the circle the thumb has moved into.
  function stickKeys(dx, dy, dead) {
    if (dx * dx + dy * dy < dead * dead) return [];
    var sector = Math.round(Math.atan2(dy, dx) / (Math.PI / 4));
    return [[KEY_RIGHT], [KEY_RIGHT, KEY_DOWN], [KEY_DOWN], [KEY_LEFT, KEY_DOWN], [KEY_LEFT],
            [KEY_LEFT, KEY_UP], [KEY_UP], [KEY_RIGHT, KEY_UP], [KEY_RIGHT]][(sector + 8) % 8];
  }

  function setStickKeys(keys) {
    stick.keys.forEach(function(k) { if (keys.indexOf(k) < 0) touchKey(k, false); });
    keys.forEach(function(k) { if (stick.keys.indexOf(k) < 0) touchKey(k, true); });
    stick.keys = keys;
  }

  function stageXY(t) {
    var r = stage.getBoundingClientRect();
    return {x: t.clientX - r.left, y: t.clientY - r.top};
  }

  function moveStick(t) {
    var p = stageXY(t);
    var radius = picture.size * 0.8;
    var dx = p.x - stick.x, dy = p.y - stick.y;
    var length = Math.sqrt(dx * dx + dy * dy);
    var k = length > radius ? radius / length : 1;
    setStickKeys(stickKeys(dx, dy, radius * 0.25));
    // Drawn where the thumb landed, moved down out of the top rows where it
    // would cover them.
    var x = stick.x, y = stick.y;
    var hudBottom = picture.top + picture.height * HUD_ROWS;
    if (x + radius > picture.left && x - radius < picture.left + picture.width && y - radius < hudBottom)
      y = hudBottom + radius;
    place(stickBase, x - radius, y - radius, 2 * radius);
    place(stickKnob, x + dx * k - radius / 2, y + dy * k - radius / 2, radius);
  }

  touchLayer.addEventListener('touchstart', function(e) {
    e.preventDefault();
    var width = stage.getBoundingClientRect().width;
    Array.prototype.forEach.call(e.changedTouches, function(t) {
      var button = buttonAt(t.clientX, t.clientY);
      if (button) {
        holdButton(button, t.identifier);
      } else if (!stick && stageXY(t).x < width / 2) {
        var p = stageXY(t);
        stick = {id: t.identifier, x: p.x, y: p.y, keys: []};
        stickBase.classList.remove('hidden');
        stickKnob.classList.remove('hidden');
        moveStick(t);
      }
    });
  }, {passive: false});

  touchLayer.addEventListener('touchmove', function(e) {
    e.preventDefault();
    Array.prototype.forEach.call(e.changedTouches, function(t) {
      if (stick && t.identifier === stick.id) moveStick(t);
    });
  }, {passive: false});

  function touchEnd(e) {
    e.preventDefault();
    Array.prototype.forEach.call(e.changedTouches, function(t) {
      if (holders.has(t.identifier)) releaseButton(t.identifier);
      if (stick && t.identifier === stick.id) {
        setStickKeys([]);
        stick = null;
        stickBase.classList.add('hidden');
        stickKnob.classList.add('hidden');
      }
    });
  }
  touchLayer.addEventListener('touchend', touchEnd, {passive: false});
  touchLayer.addEventListener('touchcancel', touchEnd, {passive: false});
  // No long-press menu or selection on the controls.
  touchLayer.addEventListener('contextmenu', function(e) { e.preventDefault(); });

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

  // Replays -------------------------------------------------------------------
  // The games the page keeps (the replays folder and the score table).
  window.krolanRecords = function() {
    return Module.calledRun && Module._kv_records ? JSON.parse(Module.UTF8ToString(Module._kv_records())) : null;
  };

  // The newest replay kept: {name, bytes}, or null.
  function lastReplay() {
    var records = window.krolanRecords();
    if (!records) return null;
    var names;
    try {
      names = Module.FS.readdir(records.replays).filter(function(n) { return /\.replay$/.test(n); });
    } catch (e) {
      return null;
    }
    if (!names.length) return null;
    names.sort();  // the names sort in the order the games ended
    var name = names.indexOf(records.last) >= 0 ? records.last : names[names.length - 1];
    return {name: name, bytes: Module.FS.readFile(records.replays + '/' + name)};
  }

  // A replay packed into an address: raw deflate, then base64url.
  function pack(bytes) {
    var stream = new Blob([bytes]).stream().pipeThrough(new CompressionStream('deflate-raw'));
    return new Response(stream).arrayBuffer().then(function(buffer) {
      var text = '', packed = new Uint8Array(buffer);
      for (var i = 0; i < packed.length; ++i) text += String.fromCharCode(packed[i]);
      return btoa(text).replace(/\+/g, '-').replace(/\//g, '_').replace(/=+$/, '');
    });
  }

  function linkTo(packed) {
    return location.origin + location.pathname + '?replay=' + packed;
  }

  document.getElementById('download').addEventListener('click', function(e) {
    e.currentTarget.blur();
    canvas.focus();
    var replay = lastReplay();
    if (!replay) {
      message.textContent = 'No game has been played yet.';
      return;
    }
    var a = document.createElement('a');
    a.href = URL.createObjectURL(new Blob([replay.bytes], {type: 'application/octet-stream'}));
    a.download = replay.name;
    document.body.appendChild(a);
    a.click();
    a.remove();
    setTimeout(function() { URL.revokeObjectURL(a.href); }, 10000);
  });

  document.getElementById('share').addEventListener('click', function(e) {
    e.currentTarget.blur();
    canvas.focus();
    var replay = lastReplay();
    if (!replay) {
      message.textContent = 'No game has been played yet.';
      return;
    }
    pack(replay.bytes).then(function(packed) {
      var link = document.getElementById('link');
      link.href = linkTo(packed);
      link.textContent = 'A link to ' + replay.name + ' (' + link.href.length + ' characters; the file is ' +
                         replay.bytes.length + ' bytes)';
      if (navigator.clipboard && navigator.clipboard.writeText)
        navigator.clipboard.writeText(link.href).catch(function() {});
    });
  });

  // The score table under the picture, as the game keeps it; looked at again
  // every few seconds, since a game may end at any pass.
  var scoresShown = '';
  function showScores() {
    var records = window.krolanRecords();
    if (!records) return;
    var key = JSON.stringify(records.scores);
    if (key === scoresShown) return;
    scoresShown = key;
    var table = document.getElementById('scores');
    table.textContent = '';
    if (!records.scores.length) {
      table.insertRow().insertCell().textContent = 'No game finished yet.';
      return;
    }
    records.scores.forEach(function(e) {
      var row = table.insertRow();
      [String(e.score), e.name, e.ended === 'clear' ? 'stage cleared' :
       e.ended === 'endgame' ? 'ended from the pause menu' : 'game over', e.kind].forEach(function(text) {
        row.insertCell().textContent = text;
      });
    });
  }
  if (!replaying) setInterval(showScores, 2000);

  // A replay file dropped on the page plays in the page.
  document.addEventListener('dragover', function(e) { e.preventDefault(); });
  document.addEventListener('drop', function(e) {
    e.preventDefault();
    var file = e.dataTransfer && e.dataTransfer.files[0];
    if (!file) return;
    file.arrayBuffer().then(function(buffer) { return pack(new Uint8Array(buffer)); })
        .then(function(packed) { location.href = linkTo(packed); },
              function(error) { message.textContent = 'That file cannot be played: ' + error; });
  });

  window.addEventListener('resize', layout);
  if (window.ResizeObserver) new ResizeObserver(layout).observe(stage);
  // A screen whose main pointer is a finger shows the touch controls from the
  // start; any other shows them at its first touch.
  if (window.matchMedia && window.matchMedia('(pointer: coarse)').matches) useTouch();
  layout();
  updateNotice();
  canvas.focus();
})();
