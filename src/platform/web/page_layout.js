// The page's elements, the viewer's buttons, the errors the tests read, and the canvas sized to the stage.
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

function redraw() {
  var picture = Module.krolanPicture;
  if (!picture) return;
  var context = canvas.getContext('2d', {alpha: false});
  context.imageSmoothingEnabled = false;
  context.drawImage(picture, 0, 0, canvas.width, canvas.height);
}
