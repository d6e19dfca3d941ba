// The page side of the web backend: the canvas, Web Audio (the effect mix and
// the rendered songs), turns of the page's event loop for the game's waits,
// and the page's address. The C++ side declares each of these extern "C".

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
  // game starts. Packing is the page's own (page.js).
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

  // Sound --------------------------------------------------------------------
  $kvAudio: {
    context: null,
    processor: null,
    songGain: null,
    songs: {},
    nextSong: 1,

    // The rendered song's end (its last note's time; the ring-out follows):
    // the SONGEND comment of the Ogg file, in frames at the file's own rate.
    songEnd: function(bytes) {
      var find = function(tag, from) {
        outer: for (var i = from; i + tag.length <= bytes.length && i < 65536; ++i) {
          for (var j = 0; j < tag.length; ++j) if (bytes[i + j] !== tag[j]) continue outer;
          return i + tag.length;
        }
        return -1;
      };
      var u32 = function(at) {
        return (bytes[at] | bytes[at + 1] << 8 | bytes[at + 2] << 16 | bytes[at + 3] << 24) >>> 0;
      };
      var vorbis = [0x76, 0x6f, 0x72, 0x62, 0x69, 0x73];
      var id = find([1].concat(vorbis), 0);
      var comments = find([3].concat(vorbis), 0);
      if (id < 0 || comments < 0 || id + 9 > bytes.length) return -1;
      var rate = u32(id + 5);
      var at = comments;
      if (at + 8 > bytes.length) return -1;
      at += 4 + u32(at);  // vendor string
      var count = u32(at);
      at += 4;
      for (var n = 0; n < count && at + 4 <= bytes.length; ++n) {
        var length = u32(at);
        at += 4;
        if (at + length > bytes.length) return -1;
        var text = String.fromCharCode.apply(null, bytes.subarray(at, at + length));
        at += length;
        var m = /^SONGEND=(\d+)$/i.exec(text);
        if (m && rate > 0) return Number(m[1]) / rate;
      }
      return -1;
    },

    rate: 48000,
    musicGain: 1,
    released: false,

    // A song's samples, once the output exists.
    decode: function(song) {
      var a = kvAudio;
      if (!a.context || !song.bytes) return;
      var bytes = song.bytes;
      song.bytes = null;
      var copy = bytes.buffer.slice(bytes.byteOffset, bytes.byteOffset + bytes.byteLength);
      a.context.decodeAudioData(copy, function(buffer) {
        song.buffer = buffer;
        // A song asked to play while it was being decoded starts now.
        if (song.playing && !song.source && a.songs[song.id]) a.start(song);
      }, function() {
        if (Module.krolanPage) Module.krolanPage.showMessage('Cannot decode ' + song.name +
                                                             '; that song stays silent', 'Sound');
      });
    },

    start: function(song) {
      var a = kvAudio;
      var source = a.context.createBufferSource();
      source.buffer = song.buffer;
      source.connect(a.songGain);
      source.onended = function() {
        // A source that runs out before its end was seen (a file without
        // the comment) ends the song there.
        if (song.source === source && song.playing) a.ended(song);
        source.disconnect();
      };
      song.source = source;
      song.startedAt = a.context.currentTime;
      source.start(0, Math.min(song.position, song.buffer.duration));
    },

    position: function(song) {
      if (!song.playing || !song.source) return song.position;
      return song.position + (kvAudio.context.currentTime - song.startedAt);
    },

    // Played to its end by itself: the notice goes to the game, and the last
    // notes ring out while the game starts whatever comes next.
    ended: function(song) {
      song.position = kvAudio.position(song);
      song.playing = false;
      song.source = null;  // left to ring out
      kvAudio.notices += 1;
      Module['_kv_song_ended'](song.id);
    },

    silence: function(song) {
      if (song.playing && song.source) {
        song.position = kvAudio.position(song);
        song.source.onended = null;
        try { song.source.stop(); } catch (e) {}
        song.source.disconnect();
      }
      song.source = null;
      song.playing = false;
    },

    // The effect mix is made here, on the page's thread, in blocks of
    // `frames`; the songs play from their own buffer sources.
    render: function(frames) {
      var a = kvAudio;
      var at = Module['_kv_audio_render'](frames) >> 2;
      var left = HEAPF32.slice(at, at + frames), right = HEAPF32.slice(at + 4096, at + 4096 + frames);
      for (var i = 0; i < frames; i += 8) {
        a.effectPeak = Math.max(a.effectPeak, Math.abs(left[i]), Math.abs(right[i]));
      }
      a.checkEnds();
      return [left, right];
    },

    // The output node. An AudioWorklet where the browser has one (it needs a
    // secure page: https or this machine): the worklet plays the blocks the
    // page sends it and asks for the next one while it still holds about
    // 40 ms. Elsewhere the older ScriptProcessorNode pulls the mix itself.
    // The two mix the same blocks; only who asks for them differs.
    workletBlock: 512,
    workletAhead: 2048,
    output: 'none',  // 'worklet' or 'script', for the page's tests
    underruns: 0,
    workletSource: function() {
      return [
        'class KrolanOutput extends AudioWorkletProcessor {',
        '  constructor(options) {',
        '    super();',
        '    var o = options.processorOptions;',
        '    this.block = o.block; this.ahead = o.ahead;',
        '    this.blocks = []; this.at = 0; this.held = 0; this.asked = 0; this.started = false;',
        '    this.port.onmessage = (e) => {',
        '      this.blocks.push(e.data); this.held += e.data[0].length; this.asked -= 1;',
        '    };',
        '    this.ask();',
        '  }',
        '  ask() {',
        '    while (this.held + this.asked * this.block < this.ahead) {',
        '      this.asked += 1; this.port.postMessage(this.block);',
        '    }',
        '  }',
        '  process(inputs, outputs) {',
        '    var out = outputs[0], left = out[0], right = out[1] || out[0], n = left.length, f = 0;',
        '    while (f < n && this.blocks.length) {',
        '      var b = this.blocks[0], take = Math.min(n - f, b[0].length - this.at);',
        '      left.set(b[0].subarray(this.at, this.at + take), f);',
        '      right.set(b[1].subarray(this.at, this.at + take), f);',
        '      f += take; this.at += take; this.held -= take;',
        '      if (this.at === b[0].length) { this.blocks.shift(); this.at = 0; }',
        '    }',
        '    if (f < n && this.started) this.port.postMessage(-1);',
        '    if (f > 0) this.started = true;',
        '    this.ask();',
        '    return true;',
        '  }',
        '}',
        'registerProcessor("krolan-output", KrolanOutput);',
      ].join('\n');
    },

    connectScript: function() {
      var a = kvAudio;
      a.processor = a.context.createScriptProcessor(1024, 0, 2);
      a.processor.onaudioprocess = function(e) {
        var out = e.outputBuffer;
        var block = a.render(out.length);
        out.getChannelData(0).set(block[0]);
        out.getChannelData(1).set(block[1]);
      };
      a.processor.connect(a.context.destination);
      a.output = 'script';
    },

    connectOutput: function() {
      var a = kvAudio;
      var context = a.context;
      if (!context.audioWorklet || typeof AudioWorkletNode === 'undefined') {
        a.connectScript();
        return;
      }
      var url = URL.createObjectURL(new Blob([a.workletSource()], {type: 'text/javascript'}));
      context.audioWorklet.addModule(url).then(function() {
        URL.revokeObjectURL(url);
        if (a.context !== context) return;
        var node = new AudioWorkletNode(context, 'krolan-output', {
          numberOfInputs: 0, numberOfOutputs: 1, outputChannelCount: [2],
          processorOptions: {block: a.workletBlock, ahead: a.workletAhead}});
        node.port.onmessage = function(e) {
          if (e.data < 0) { a.underruns += 1; return; }
          var block = a.render(e.data);
          node.port.postMessage(block, [block[0].buffer, block[1].buffer]);
        };
        node.connect(context.destination);
        a.processor = node;
        a.output = 'worklet';
      }, function() {
        URL.revokeObjectURL(url);
        if (a.context === context) a.connectScript();
      });
    },

    notices: 0,  // end-of-song notices posted, for the page's tests
    effectPeak: 0,  // the loudest effect sample mixed, for the page's tests

    play: function(id) {
      var song = kvAudio.songs[id];
      if (!song) return 0;
      if (song.playing) return 1;
      song.playing = true;
      if (song.buffer && kvAudio.context) kvAudio.start(song);
      return 1;
    },

    stop: function(id) {
      var song = kvAudio.songs[id];
      if (!song) return 0;
      kvAudio.silence(song);
      return 1;
    },

    // From `seconds` into the song, wrapped round at its end when it
    // repeats; past the end of one that does not, it stays silent at its start.
    playFrom: function(id, seconds, repeat) {
      var a = kvAudio, song = a.songs[id];
      if (!song) return 0;
      a.silence(song);
      var end = song.end > 0 ? song.end : song.buffer ? song.buffer.duration : -1;
      if (end > 0 && seconds >= end) {
        if (!repeat) {
          song.position = 0;
          return 1;
        }
        seconds %= end;
      }
      song.position = seconds;
      return a.play(id);
    },

    seekToStart: function(id) {
      var song = kvAudio.songs[id];
      if (!song) return 0;
      kvAudio.silence(song);
      song.position = 0;
      return 1;
    },

    checkEnds: function() {
      var songs = kvAudio.songs;
      for (var id in songs) {
        var song = songs[id];
        if (song.playing && song.source && song.end >= 0 && kvAudio.position(song) >= song.end) {
          kvAudio.ended(song);
        }
      }
    },
  },

  // The output runs at one rate whatever the device's (the browser resamples
  // it). Browsers let a page start audio only from the player's own key,
  // click or touch, and warn about a context made before one; so the context
  // is made at the first of them, and until then the game mixes for it
  // unheard (no voice starts while the output is not running).
  kvAudioCreate__deps: ['$kvAudio'],
  kvAudioCreate: function() {
    var Context = window.AudioContext || window.webkitAudioContext;
    if (!Context) return 0;
    var a = kvAudio;
    var report = function(state) {
      if (Module.krolanPage) Module.krolanPage.audioState(state);
    };
    var start = function() {
      // Escape, for one, is a key press that lets nothing start.
      if (a.released || (navigator.userActivation && !navigator.userActivation.isActive)) return;
      if (a.context) {
        if (a.context.state === 'suspended') a.context.resume();
        return;
      }
      var context;
      try {
        context = new Context({sampleRate: a.rate});
      } catch (e) {
        return;
      }
      a.context = context;
      a.songGain = context.createGain();
      a.songGain.gain.value = a.musicGain;
      a.songGain.connect(context.destination);
      a.connectOutput();
      context.onstatechange = function() { report(context.state); };
      Module.krolanAudio = context;
      for (var id in a.songs) a.decode(a.songs[id]);
      report(context.state);
    };
    ['keydown', 'keyup', 'mousedown', 'pointerdown', 'pointerup', 'touchend'].forEach(function(type) {
      window.addEventListener(type, start, true);
    });
    Module.krolanSound = a;  // the songs, for the page's tests
    report('suspended');
    return a.rate;
  },

  // The player's music volume, as a factor of the songs' level.
  kvSetMusicGain__deps: ['$kvAudio'],
  kvSetMusicGain: function(gain) {
    kvAudio.musicGain = gain;
    if (kvAudio.songGain) kvAudio.songGain.gain.value = gain;
  },

  kvAudioRunning__deps: ['$kvAudio'],
  kvAudioRunning: function() {
    return kvAudio.context && kvAudio.context.state === 'running' ? 1 : 0;
  },

  kvAudioRelease__deps: ['$kvAudio'],
  kvAudioRelease: function() {
    kvAudio.released = true;
    if (kvAudio.context) kvAudio.context.close();
    kvAudio.context = null;
  },

  kvSongOpen__deps: ['$kvAudio', '$FS'],
  kvSongOpen: function(path) {
    var bytes;
    try {
      bytes = FS.readFile(UTF8ToString(path));
    } catch (e) {
      return 0;
    }
    var a = kvAudio;
    var id = a.nextSong++;
    var song = {id: id, buffer: null, end: a.songEnd(bytes), position: 0, playing: false,
                source: null, startedAt: 0, bytes: bytes, name: UTF8ToString(path)};
    a.songs[id] = song;
    a.decode(song);
    return id;
  },

  kvSongPlay__deps: ['$kvAudio'],
  kvSongPlay: function(id) { return kvAudio.play(id); },

  kvSongStop__deps: ['$kvAudio'],
  kvSongStop: function(id) { return kvAudio.stop(id); },

  kvSongSeekToStart__deps: ['$kvAudio'],
  kvSongSeekToStart: function(id) { return kvAudio.seekToStart(id); },

  kvSongPlayFrom__deps: ['$kvAudio'],
  kvSongPlayFrom: function(id, seconds, repeat) { return kvAudio.playFrom(id, seconds, repeat); },

  kvSongClose__deps: ['$kvAudio'],
  kvSongClose: function(id) {
    var song = kvAudio.songs[id];
    if (!song) return 0;
    kvAudio.silence(song);
    delete kvAudio.songs[id];
    return 1;
  },
});
