// The web backend's page side (--js-library): the event loop's turns for the game's waits, and the page.

mergeInto(LibraryManager.library, {
  // Turns --------------------------------------------------------------------
  // A message posted to ourselves runs as soon as the page is free, without
  // the clamping browsers put on chains of short timers.
  $kvTurns: {
    port: null,
    pending: [],
    post: function(fn) {
      if (!kvTurns.port) {
        var channel = new MessageChannel();
        channel.port1.onmessage = function() {
          var fn = kvTurns.pending.shift();
          if (fn) fn();
        };
        kvTurns.port = channel.port2;
      }
      kvTurns.pending.push(fn);
      kvTurns.port.postMessage(0);
    },
    waiter: null,
  },

  kvYield__deps: ['$kvTurns'],
  kvYield: function() {
    Asyncify.handleSleep(function(wakeUp) { kvTurns.post(wakeUp); });
  },

  kvSleepTimer__deps: ['$kvTurns'],
  kvSleepTimer: function() {
    Asyncify.handleSleep(function(wakeUp) {
      setTimeout(function() { kvTurns.post(wakeUp); }, 1);
    });
  },

  kvSleepFor__deps: ['$kvTurns'],
  kvSleepFor: function(ms) {
    Asyncify.handleSleep(function(wakeUp) {
      setTimeout(function() { kvTurns.post(wakeUp); }, ms);
    });
  },

  // Until the page's next display frame; a hidden page draws no frames, so a
  // timer ends the wait there (the game then sees that it lost the focus).
  kvSleepFrame__deps: ['$kvTurns'],
  kvSleepFrame: function() {
    Asyncify.handleSleep(function(wakeUp) {
      var done = false;
      var finish = function() {
        if (done) return;
        done = true;
        kvTurns.post(wakeUp);
      };
      requestAnimationFrame(finish);
      setTimeout(finish, 100);
    });
  },

  kvWaitForWake__deps: ['$kvTurns'],
  kvWaitForWake: function() {
    Asyncify.handleSleep(function(wakeUp) { kvTurns.waiter = wakeUp; });
  },

  kvWake__deps: ['$kvTurns'],
  kvWake: function() {
    var wakeUp = kvTurns.waiter;
    if (!wakeUp) return;
    kvTurns.waiter = null;
    kvTurns.post(wakeUp);
  },

  // The page -----------------------------------------------------------------
  // A phone held upright shows the turn-the-phone notice over the game, which
  // is held then as when the page is in the background.
  kvPageFocused: function() {
    var upright = Module.krolanPage && Module.krolanPage.upright && Module.krolanPage.upright();
    return document.visibilityState === 'visible' && document.hasFocus() && !upright ? 1 : 0;
  },

  kvHideCursor: function() {
    if (Module.canvas) Module.canvas.style.cursor = 'none';
  },

  kvShowMessage: function(text, caption) {
    var t = UTF8ToString(text), c = UTF8ToString(caption);
    if (Module.krolanPage) Module.krolanPage.showMessage(t, c);
    console.error(c + ': ' + t);
  },

  kvIsFullScreen: function() {
    return document.fullscreenElement || document.webkitFullscreenElement ? 1 : 0;
  },

  kvToggleFullScreen: function() {
    if (Module.krolanPage) Module.krolanPage.toggleFullScreen();
  },

  kvPageParameter: function(name, out, size) {
    var value = new URLSearchParams(location.search).get(UTF8ToString(name));
    if (value === null) return -1;
    if (out) stringToUTF8(value, out, size);
    return lengthBytesUTF8(value);
  },

  kvReportLine: function(line) {
    (Module.krolanReport = Module.krolanReport || []).push(UTF8ToString(line));
  },

  kvReportEnd: function(exitCode) {
    Module.krolanEnded = exitCode;
    if (Module.krolanPage) Module.krolanPage.ended(exitCode);
  },
});
