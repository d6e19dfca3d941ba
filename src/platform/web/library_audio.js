// The web backend's sound (--js-library): the Web Audio context, the rendered songs and the effect mix's blocks.

mergeInto(LibraryManager.library, {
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

    // The output node's blocks (library_audio_output.js makes the node).
    workletBlock: 512,
    workletAhead: 2048,
    output: 'none',  // 'worklet' or 'script', for the page's tests
    underruns: 0,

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
  kvAudioCreate__deps: ['$kvAudio', '$kvAudioOutput'],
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
      kvAudioOutput.connectOutput();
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
