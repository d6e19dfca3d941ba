// The viewer's status line in its bar under the picture.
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
