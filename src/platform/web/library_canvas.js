// The web backend's picture (--js-library): the canvas the game presents to, and the viewer's status line.

mergeInto(LibraryManager.library, {
  // Canvas -------------------------------------------------------------------
  $kvCanvas: {
    picture: null,  // 320 x 200, the presented frame
    pictureContext: null,
    image: null,
    context: null,
  },

  kvCanvasCreate__deps: ['$kvCanvas'],
  kvCanvasCreate: function() {
    var canvas = Module.canvas;
    if (!canvas || !canvas.getContext) return 0;
    kvCanvas.context = canvas.getContext('2d', {alpha: false});
    kvCanvas.picture = document.createElement('canvas');
    kvCanvas.picture.width = 320;
    kvCanvas.picture.height = 200;
    kvCanvas.pictureContext = kvCanvas.picture.getContext('2d', {alpha: false});
    if (!kvCanvas.context || !kvCanvas.pictureContext) return 0;
    kvCanvas.image = kvCanvas.pictureContext.createImageData(320, 200);
    Module.krolanPicture = kvCanvas.picture;  // the page redraws it after a resize
    return 1;
  },

  // The picture is enlarged with hard edges to the canvas, whose size the page
  // keeps at a whole multiple of 320 x 200 at least as large as it is shown;
  // the browser then scales that smoothly to the 4:3 shape on the page, which
  // softens only the edges between pixels.
  kvCanvasPresent__deps: ['$kvCanvas'],
  kvCanvasPresent: function(rgba, width, height) {
    var c = kvCanvas;
    c.image.data.set(HEAPU8.subarray(rgba, rgba + width * height * 4));
    c.pictureContext.putImageData(c.image, 0, 0);
    var canvas = Module.canvas;
    c.context.imageSmoothingEnabled = false;
    c.context.drawImage(c.picture, 0, 0, canvas.width, canvas.height);
    if (Module.krolanPage) Module.krolanPage.presented();
  },

  // The viewer's status line, drawn by the game in its small font: the page
  // shows it in its bar under the picture.
  kvSetStatusBar: function(text, rgba, width, height) {
    var page = Module.krolanPage;
    if (!page) return;
    var pixels = width > 0 ? HEAPU8.slice(rgba, rgba + width * height * 4) : null;
    page.statusBar(UTF8ToString(text), pixels, width, height);
  },
});
