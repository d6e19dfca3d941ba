// The web backend's storage (--js-library): the home folder kept in IndexedDB, and a replay from the page's address.

mergeInto(LibraryManager.library, {
  // Storage ------------------------------------------------------------------
  // The player's home folder (the settings file, and whatever else the game
  // keeps there) lives in the browser's IndexedDB: read before the game
  // starts, written back the moment a file there is closed, renamed or
  // removed. Storage that is blocked (a private window), full or damaged gives
  // one line in the page; the game plays on with what it could read, or the
  // defaults.
  $kvStorage__deps: ['$FS', '$IDBFS'],
  $kvStorage__postset: 'addOnPreRun(function() { kvStorage.mount(); });',
  $kvStorage: {
    root: '/home/web_user',
    state: 'none',  // 'ready' once read back; 'failed' when the browser's storage cannot be used
    busy: false,
    again: false,
    saves: 0,
    noted: false,

    note: function(text) {
      if (kvStorage.noted) return;
      kvStorage.noted = true;
      if (Module.krolanPage) Module.krolanPage.storageNote(text);
    },

    under: function(path) {
      if (typeof path !== 'string') path = path && path.path;
      return typeof path === 'string' &&
             (path === kvStorage.root || path.indexOf(kvStorage.root + '/') === 0);
    },

    mount: function() {
      var s = kvStorage;
      Module.krolanStorage = s;  // for the page's tests
      if (typeof indexedDB === 'undefined' || !indexedDB) {
        s.state = 'failed';
        s.note('This browser has no storage for pages: settings last until the page closes.');
        return;
      }
      try {
        FS.mount(IDBFS, {}, s.root);
      } catch (e) {
        s.state = 'failed';
        s.note('The browser keeps nothing for this page (' + e + '): settings last until it closes.');
        return;
      }
      // Every change under the home folder is written back at once.
      ['close', 'rename', 'unlink', 'rmdir'].forEach(function(name) {
        var original = FS[name];
        FS[name] = function(a, b) {
          var result = original.apply(this, arguments);
          if (s.under(a) || s.under(b)) s.save();
          return result;
        };
      });
      addRunDependency('krolan-storage');
      FS.syncfs(true, function(error) {
        s.readAt = performance.now();
        if (error) {
          s.state = 'failed';
          s.note('The browser does not let this page keep anything (' +
                 (error.message || error.name || error) + '): settings last until it closes.');
        } else {
          s.state = 'ready';
        }
        removeRunDependency('krolan-storage');
      });
    },

    save: function() {
      var s = kvStorage;
      if (s.state !== 'ready') return;
      if (s.busy) {
        s.again = true;
        return;
      }
      s.busy = true;
      FS.syncfs(false, function(error) {
        s.busy = false;
        if (error) {
          var full = /quota/i.test(String(error.name) + String(error.message) + String(error));
          s.note(full ? 'The browser\'s storage for this page is full: the last change is not kept.'
                      : 'The browser could not keep the last change (' + (error.message || error) + ').');
        } else {
          s.saves += 1;
        }
        if (s.again) {
          s.again = false;
          s.save();
        }
      });
    },
  },

  kvStorageReady__deps: ['$kvStorage'],
  kvStorageReady: function() {
    return kvStorage.state === 'ready' ? 1 : 0;
  },

  kvStorageNote__deps: ['$kvStorage'],
  kvStorageNote: function(text) {
    kvStorage.note(UTF8ToString(text));
  },

  // Replays by link ------------------------------------------------------------
  // ?replay=PACKED (the file, raw deflate, base64url) or ?replay=NAME.replay (a
  // file beside the page): the replay is put at /tmp/linked.replay before the
  // game starts. Packing is the page's own (page_replays.js).
  $kvLink__deps: ['$FS'],
  $kvLink__postset: 'addOnPreRun(function() { kvLink.load(); });',
  $kvLink: {
    path: '/tmp/linked.replay',

    unpack: function(text) {
      var base64 = text.replace(/-/g, '+').replace(/_/g, '/');
      while (base64.length % 4) base64 += '=';
      var packed = Uint8Array.from(atob(base64), function(c) { return c.charCodeAt(0); });
      if (typeof DecompressionStream === 'undefined')
        return Promise.reject(new Error('this browser cannot unpack it'));
      var stream = new Blob([packed]).stream().pipeThrough(new DecompressionStream('deflate-raw'));
      return new Response(stream).arrayBuffer();
    },

    load: function() {
      var value = new URLSearchParams(location.search).get('replay');
      if (!value) return;
      addRunDependency('krolan-link');
      var bytes;
      try {
        bytes = /^[A-Za-z0-9_-]+$/.test(value) ? kvLink.unpack(value)
              : fetch(value).then(function(r) {
                  if (!r.ok) throw new Error(value + ': ' + r.status + ' ' + r.statusText);
                  return r.arrayBuffer();
                });
      } catch (e) {
        bytes = Promise.reject(e);
      }
      bytes.then(function(buffer) {
        FS.writeFile(kvLink.path, new Uint8Array(buffer));
      }, function(e) {
        Module.krolanLinkError = String(e && e.message || e);
      }).then(function() { removeRunDependency('krolan-link'); });
    },
  },

  kvPageLine__deps: ['$kvLink'],
  kvPageLine: function(text) {
    var t = UTF8ToString(text);
    if (Module.krolanLinkError) t += ' (' + Module.krolanLinkError + ')';
    if (Module.krolanPage) Module.krolanPage.line(t);
  },
});
