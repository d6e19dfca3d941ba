// Replays: download, links, the score table under the picture, and a replay file dropped on the page.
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

// A button under the picture that works on the newest replay: the keys go back
// to the game after the click, and with no replay yet the page says so.
function onLastReplay(id, use) {
  document.getElementById(id).addEventListener('click', function(e) {
    e.currentTarget.blur();
    canvas.focus();
    var replay = lastReplay();
    if (!replay) {
      message.textContent = 'No game has been played yet.';
      return;
    }
    use(replay);
  });
}

onLastReplay('download', function(replay) {
  var a = document.createElement('a');
  a.href = URL.createObjectURL(new Blob([replay.bytes], {type: 'application/octet-stream'}));
  a.download = replay.name;
  document.body.appendChild(a);
  a.click();
  a.remove();
  setTimeout(function() { URL.revokeObjectURL(a.href); }, 10000);
});

onLastReplay('share', function(replay) {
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
