// The touch controls: a stick and buttons that hold the game's keys.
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
