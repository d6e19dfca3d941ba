#!/usr/bin/python3
"""Plays the browser build in headless Chromium.

Serves the site on 127.0.0.1 (a free port), opens it in Debian's Chromium
through chromium-driver and checks what a player sees: the logo, Escape to the
title, Enter to the stage, the ship moving and firing, sound starting with the
first key, a hidden tab opening the pause menu, no page errors. Then the same
game: the page replays the recorded stage clear and hands back the state
dumps of several passes, which must equal krolan-replay's.

Every check waits for the state it wants with a deadline; nothing sleeps and
hopes. With --figures DIR it also measures the figures of the build and takes
screenshots (the logo, the title, the stage and the boss) into DIR.
"""
import argparse
import base64
import functools
import http.server
import json
import os
import shutil
import subprocess
import sys
import tempfile
import threading
import time
import urllib.parse
import zlib

from selenium import webdriver
from selenium.webdriver.chrome.service import Service
from selenium.webdriver.common.action_chains import ActionChains
from selenium.webdriver.common.keys import Keys

SCENE_LOGO, SCENE_OPENING, SCENE_TITLE, SCENE_STAGE = 0, 1, 2, 3
KIND_PLAYER_SHIP, KIND_STRAIGHT_SHOT, KIND_STAGE_BOSS = 1, 70, 36


class Failure(Exception):
    pass


class QuietHandler(http.server.SimpleHTTPRequestHandler):
    extensions_map = dict(http.server.SimpleHTTPRequestHandler.extensions_map,
                          **{'.wasm': 'application/wasm', '.js': 'text/javascript'})

    def log_message(self, *args):
        pass


def serve(site):
    handler = functools.partial(QuietHandler, directory=site)
    server = http.server.ThreadingHTTPServer(('127.0.0.1', 0), handler)
    threading.Thread(target=server.serve_forever, daemon=True).start()
    return server


def open_browser(profile, width=1024, height=900):
    options = webdriver.ChromeOptions()
    options.binary_location = '/usr/bin/chromium'
    for flag in ['--headless', '--disable-gpu', '--disable-quic', '--no-first-run',
                 '--disable-background-networking', '--disable-component-update',
                 '--disable-sync', '--user-data-dir=' + profile,
                 '--window-size=%d,%d' % (width, height)]:
        options.add_argument(flag)
    if os.geteuid() == 0:
        options.add_argument('--no-sandbox')  # Chromium refuses to run as root otherwise
    options.set_capability('goog:loggingPrefs', {'browser': 'ALL'})
    return webdriver.Chrome(service=Service('/usr/bin/chromedriver'), options=options)


def wait_for(what, probe, seconds):
    """Polls probe() until it returns something true; fails after `seconds`."""
    deadline = time.monotonic() + seconds
    last = None
    while True:
        last = probe()
        if last:
            return last
        if time.monotonic() >= deadline:
            raise Failure('%s: not within %g s' % (what, seconds))
        time.sleep(0.05)


def wait_for_or_none(probe, seconds):
    try:
        return wait_for('', probe, seconds)
    except Failure:
        return None


def state(driver):
    return driver.execute_script('return window.krolanState ? window.krolanState() : null;')


def scene_is(driver, scene):
    s = state(driver)
    return s is not None and s['scene'] == scene


def ship(driver):
    s = state(driver)
    if not s:
        return None
    for actor in s['actors']:
        if actor['kind'] == KIND_PLAYER_SHIP:
            return s
    return None


def hold_until(driver, key, what, probe, seconds):
    """Holds `key` until probe() holds (so a poll of the game surely saw it)."""
    ActionChains(driver).key_down(key).perform()
    try:
        return wait_for(what, probe, seconds)
    finally:
        ActionChains(driver).key_up(key).perform()


def canvas_brightness(driver):
    # Read through a small copy made for reading, so the browser does not
    # warn about the page's canvas being read back again and again.
    return driver.execute_script('''
        var c = document.getElementById('screen');
        var copy = window.krolanTestCopy;
        if (!copy) {
          copy = window.krolanTestCopy = document.createElement('canvas');
          copy.width = 320;
          copy.height = 200;
        }
        var context = copy.getContext('2d', {willReadFrequently: true});
        context.drawImage(c, 0, 0, 320, 200);
        var d = context.getImageData(0, 0, 320, 200).data;
        var sum = 0;
        for (var i = 0; i < d.length; i += 4 * 7) sum += d[i] + d[i + 1] + d[i + 2];
        return sum / (d.length / (4 * 7)) / 3;''')


PLAYING_SONG = '''
    var a = Module.krolanSound;
    if (!a) return null;
    for (var id in a.songs) {
      var s = a.songs[id];
      if (s.playing && s.buffer)
        return {id: s.id, position: a.position(s), end: s.end, notices: a.notices};
    }
    return null;'''


def playing_song(driver):
    return driver.execute_script(PLAYING_SONG)


def page_errors(driver):
    """The page's own errors and every error or warning in the console."""
    errors = list(driver.execute_script('return window.krolanErrors || [];'))
    for entry in driver.get_log('browser'):
        if entry.get('level') in ('SEVERE', 'WARNING'):
            errors.append('%s: %s' % (entry.get('level'), entry.get('message')))
    return errors


def replay_url(base, keys_text, dump, passes):
    query = urllib.parse.urlencode({'keys': keys_text, 'dump': ','.join(map(str, dump)),
                                    'passes': str(passes)})
    return base + '?replay&' + query


def page_replay(driver, url, seconds=240):
    driver.get(url)
    wait_for('the page replay ends',
             lambda: driver.execute_script('return window.Module && Module.krolanEnded !== undefined;'),
             seconds)
    return list(driver.execute_script('return Module.krolanReport || [];'))


def native_replay(args, dump, passes):
    out = subprocess.run([args.replay, '--data', args.data, '--keys', args.keys,
                          '--dump', ','.join(map(str, dump)), '--passes', str(passes)],
                         check=True, capture_output=True, text=True).stdout
    return out.splitlines()


class Checks:
    def __init__(self):
        self.passed = 0
        self.failed = 0

    def run(self, name, fn):
        started = time.monotonic()
        try:
            detail = fn()
            self.passed += 1
            print('ok   %s (%.1f s)%s' % (name, time.monotonic() - started,
                                         ': ' + detail if isinstance(detail, str) else ''))
            return True
        except Exception as e:  # a failure of any kind fails this check only
            self.failed += 1
            print('FAIL %s: %s' % (name, e))
            return False


def play_checks(checks, driver, base, shots):
    """One page, played as a person would, from loading to the stage."""
    facts = {}

    def logo():
        driver.get(base)
        first = wait_for('the first picture', lambda: driver.execute_script(
            'return window.krolanFirstPicture;'), 5)
        facts['first_picture_ms'] = first
        if first > 5000:
            raise Failure('first picture after %.0f ms' % first)
        if not scene_is(driver, SCENE_LOGO):
            raise Failure('not the logo scene: %s' % state(driver)['scene'])
        wait_for('the logo lit up', lambda: canvas_brightness(driver) > 4, 5)
        facts['audio_before_key'] = driver.execute_script(
            'return Module.krolanAudio ? Module.krolanAudio.state : "none";')
        if shots:
            wait_for('the logo at full brightness', lambda: canvas_brightness(driver) > 8, 5)
            driver.save_screenshot(os.path.join(shots, 'logo.png'))
        return 'first picture %.0f ms after navigation' % first

    def title():
        wait_for('the opening', lambda: scene_is(driver, SCENE_OPENING), 20)
        hold_until(driver, Keys.ESCAPE, 'the title after Escape',
                   lambda: scene_is(driver, SCENE_TITLE), 10)
        if shots:
            time.sleep(1.5)  # the title's fade-in, for the picture only
            driver.save_screenshot(os.path.join(shots, 'title.png'))

    def stage():
        hold_until(driver, Keys.ENTER, 'the stage after Enter',
                   lambda: scene_is(driver, SCENE_STAGE), 10)
        first = wait_for('the ship on the stage', lambda: ship(driver), 15)
        # In play the hook numbers the passes as a replay does.
        wait_for('the pass count going on', lambda: state(driver)['pass'] > first['pass'] > 0, 10)

    def moves():
        s = ship(driver)
        x0 = s['game']['playerCenter'][0] - s['camera'][0]
        y0 = s['game']['playerCenter'][1]
        hold_until(driver, Keys.ARROW_DOWN, 'the ship moving down',
                   lambda: (ship(driver) or s)['game']['playerCenter'][1] >= y0 + 8, 10)
        hold_until(driver, Keys.ARROW_RIGHT, 'the ship moving right', lambda: (
            lambda t: t and t['game']['playerCenter'][0] - t['camera'][0] >= x0 + 8)(ship(driver)), 10)

    def fires():
        hold_until(driver, Keys.CONTROL, 'a shot of the front cannon', lambda: any(
            a['kind'] == KIND_STRAIGHT_SHOT for a in (state(driver) or {'actors': []})['actors']), 10)
        if shots:
            ActionChains(driver).key_down(Keys.CONTROL).perform()
            time.sleep(1.4)  # the ship has flown in by then, for the picture only
            driver.save_screenshot(os.path.join(shots, 'stage.png'))
            ActionChains(driver).key_up(Keys.CONTROL).perform()

    def controller():
        # A controller with the standard mapping, as the Gamepad API offers
        # it; the page samples it once per pass.
        driver.execute_script('''
            var pad = {id: 'test pad', index: 0, connected: true, mapping: 'standard',
                       timestamp: 0, axes: [0, 0, 0, 0], buttons: []};
            for (var i = 0; i < 17; ++i) pad.buttons.push({pressed: false, touched: false, value: 0});
            window.krolanTestPad = pad;
            navigator.getGamepads = function() { return [pad]; };''')
        set_pad = lambda js: driver.execute_script('var pad = window.krolanTestPad; ' + js)
        shots = lambda: sum(a['kind'] == KIND_STRAIGHT_SHOT for a in state(driver)['actors'])
        wait_for('the cannon quiet', lambda: shots() == 0, 10)
        set_pad('pad.buttons[0] = {pressed: true, touched: true, value: 1};')  # A: fire
        try:
            wait_for('a shot fired with A', lambda: shots() > 0, 10)
        finally:
            set_pad('pad.buttons[0] = {pressed: false, touched: false, value: 0};')
        s = ship(driver)
        y0 = s['game']['playerCenter'][1]
        set_pad('pad.axes[1] = -1;')  # the left stick up
        try:
            wait_for('the ship moving up on the stick', lambda: (ship(driver) or s)['game']['playerCenter'][1]
                     <= y0 - 8, 10)
        finally:
            set_pad('pad.axes[1] = 0;')
        x0 = s['game']['playerCenter'][0] - s['camera'][0]
        set_pad('pad.buttons[15] = {pressed: true, touched: true, value: 1};')  # d-pad right
        try:
            wait_for('the ship moving right on the d-pad', lambda: (
                lambda t: t and t['game']['playerCenter'][0] - t['camera'][0] >= x0 + 8)(ship(driver)), 10)
        finally:
            set_pad('pad.buttons[15] = {pressed: false, touched: false, value: 0};')
        set_pad('pad.connected = false;')

    def audio():
        running = wait_for('the audio context running', lambda: driver.execute_script(
            'return Module.krolanAudio && Module.krolanAudio.state === "running";'), 5)
        # Chromium has AudioWorklet: the old ScriptProcessorNode stays unused.
        output = wait_for('the audio output connected', lambda: driver.execute_script(
            'var o = Module.krolanSound.output; return o !== "none" && o;'), 10)
        if output != 'worklet':
            raise Failure('the output is a %s node, not the AudioWorklet' % output)
        return 'before the first key: %s, after: running, through the %s' % (
            facts.get('audio_before_key'), output)

    def effects():
        # The pause menu's sound (it has just opened and closed) is mixed
        # into the page's output.
        peak = wait_for('an effect in the output', lambda: (lambda p: p > 0.01 and p)(
            driver.execute_script('return Module.krolanSound.effectPeak;')), 10)
        return 'the mix peaks at %.2f' % peak

    def press_until(key, what, probe, seconds):
        """Taps `key` until probe() holds: a tap can fall between two polls."""
        deadline = time.monotonic() + seconds
        while True:
            ActionChains(driver).key_down(key).perform()
            time.sleep(0.15)
            ActionChains(driver).key_up(key).perform()
            try:
                return wait_for(what, probe, 0.5)
            except Failure:
                if time.monotonic() >= deadline:
                    raise

    def full_screen():
        full = lambda: driver.execute_script('return !!document.fullscreenElement;')
        paused = lambda: driver.execute_script('return window.krolanState().game.paused;')
        ActionChains(driver).key_down(Keys.F11).key_up(Keys.F11).perform()
        wait_for('full screen after F11', full, 5)
        locked = wait_for('the keyboard lock', lambda: driver.execute_script(
            'return window.krolanKeyboardLocked;'), 5)
        # With the lock, Escape reaches the pause menu and full screen stays.
        press_until(Keys.ESCAPE, 'the pause menu in full screen', lambda: paused() == 1, 15)
        if not full():
            raise Failure('Escape left full screen despite the keyboard lock')
        press_until(Keys.ESCAPE, 'play resumed in full screen', lambda: paused() == 0, 15)
        ActionChains(driver).key_down(Keys.ALT).key_down(Keys.ENTER).key_up(Keys.ENTER) \
            .key_up(Keys.ALT).perform()
        wait_for('a window again after Alt+Enter', lambda: not full(), 5)
        if paused() != 0 or not scene_is(driver, SCENE_STAGE):
            raise Failure('the Enter of Alt+Enter reached the game')
        return 'keyboard lock granted' if locked else None

    def songs():
        song = wait_for('the stage song playing', lambda: playing_song(driver), 10)
        if song['notices'] != 0:
            raise Failure('an end-of-song notice before any song ended (the skipped opening?)')
        wait_for('the song going on', lambda: (playing_song(driver) or song)['position'] >=
                 song['position'] + 0.3, 10)
        # Sent near its end, the song ends by itself: one notice, and the game
        # plays it again from its start, since the stage song repeats.
        driver.execute_script('''
            var a = Module.krolanSound, s = a.songs[arguments[0]];
            a.stop(s.id); s.position = s.end - 0.4; a.play(s.id);''', song['id'])
        again = wait_for('the stage song from its start after its end', lambda: (
            lambda t: t and t['id'] == song['id'] and t['position'] < 1.5 and t['notices'] == 1 and t)(
                playing_song(driver)), 10)
        if state(driver)['music']['state'] != 0:
            raise Failure('the music is not playing after the repeat')
        wait_for('the repeated song going on', lambda: (playing_song(driver) or again)['position'] >=
                 again['position'] + 0.3, 10)

    def hidden_tab():
        game = driver.current_window_handle
        wait_for('play running', lambda: (state(driver) or {'game': {'paused': 1}})['game']['paused'] == 0, 10)
        before = wait_for('the stage song', lambda: playing_song(driver), 10)
        # The game's tab cannot be watched from the other one, so it is left
        # for longer each time until the pause menu is found open on return.
        away, deadline = 0.25, time.monotonic() + 30
        while True:
            driver.switch_to.new_window('tab')
            time.sleep(away)
            driver.close()
            driver.switch_to.window(game)
            if driver.execute_script('return window.krolanState().game.paused === 1;'):
                break
            if time.monotonic() >= deadline:
                raise Failure('no pause menu after the tab was left for %g s' % away)
            away *= 2
        # Back in front the song goes on from where it was (not from its
        # start), and the menu stays open.
        wait_for('the song going on again', lambda: driver.execute_script(
            'var s = window.krolanState(); return s.music.state === 0 && s.game.paused === 1;'), 10)
        wait_for('the song going on from where it paused', lambda: (
            lambda t: t and t['id'] == before['id'] and t['position'] > before['position'] + 0.2)(
                playing_song(driver)), 10)

    def no_errors():
        errors = page_errors(driver)
        if errors:
            raise Failure('; '.join(errors))

    for name, fn in [('the logo shows within 5 s', logo), ('Escape reaches the title', title),
                     ('Enter starts the stage', stage), ('the ship moves', moves),
                     ('the ship fires', fires),
                     ('a controller moves and fires the ship', controller),
                     ('sound starts after the first key', audio),
                     ('full screen keeps Escape for the pause menu', full_screen),
                     ('the effects are heard', effects),
                     ('the stage song plays, ends by itself and repeats', songs),
                     ('a hidden tab opens the pause menu', hidden_tab),
                     ('the page logs no error', no_errors)]:
        if not checks.run(name, fn) and name in ('the logo shows within 5 s',
                                                  'Escape reaches the title',
                                                  'Enter starts the stage'):
            break  # the checks after it need that scene
    return facts


def quit_check(checks, driver, base):
    def quit_game():
        driver.get(base)
        wait_for('the opening', lambda: scene_is(driver, SCENE_OPENING), 20)
        hold_until(driver, Keys.ESCAPE, 'the title', lambda: scene_is(driver, SCENE_TITLE), 10)
        # The cursor starts on Game Start (choice 1); Quit Game is choice 0.
        hold_until(driver, Keys.ARROW_DOWN, 'the cursor on Quit Game',
                   lambda: state(driver)['menuChoice'] == 0, 10)
        hold_until(driver, Keys.ENTER, 'the game ending', lambda: driver.execute_script(
            'return Module.krolanEnded;') is not None, 10)
        code = driver.execute_script('return Module.krolanEnded;')
        if code != 0:
            raise Failure('the game ended with %s, expected 0' % code)
        wait_for('the page saying so', lambda: 'ended' in driver.find_element(
            'id', 'status').text, 5)
        errors = page_errors(driver)
        if errors:
            raise Failure('; '.join(errors))

    checks.run('Quit Game ends the game and the page says so', quit_game)


CACHED_SITE = '''
    var done = arguments[arguments.length - 1];
    if (window.krolanOffline !== 'ready' || !navigator.serviceWorker.controller) { done(null); return; }
    caches.keys().then(function(names) {
      return Promise.all(names.map(function(name) {
        return caches.open(name).then(function(c) { return c.keys(); }).then(function(requests) {
          return [name, requests.map(function(r) { return new URL(r.url).pathname; })];
        });
      }));
    }).then(done, function() { done(null); });'''


def cached_site(driver):
    """{cache name: [paths]} once the page is kept by its worker, else None."""
    found = driver.execute_async_script(CACHED_SITE)
    return dict(found) if found else None


def offline_checks(checks, driver, site):
    """The site kept on the first visit plays again with the network gone, and
    a new build replaces what was kept."""
    copy = tempfile.mkdtemp(prefix='krolan-site-')
    shutil.rmtree(copy)
    shutil.copytree(site, copy)
    server = serve(copy)
    base = 'http://127.0.0.1:%d/' % server.server_address[1]
    files = sorted(f for f in os.listdir(copy))
    paths = set(['/'] + ['/' + f for f in files if f != 'service_worker.js'])

    def kept(driver):
        cache = cached_site(driver)
        return cache and len(cache) == 1 and set(next(iter(cache.values()))) >= paths and cache

    def play_offline():
        driver.get(base)
        wait_for('the site kept by its worker', lambda: kept(driver), 60)
        # With the manifest and the worker, the browser offers to install it.
        manifest = driver.execute_cdp_cmd('Page.getAppManifest', {})
        installable = driver.execute_cdp_cmd('Page.getInstallabilityErrors', {})
        if manifest.get('errors') or installable.get('installabilityErrors'):
            raise Failure('the page cannot be installed: %s %s' % (
                manifest.get('errors'), installable.get('installabilityErrors')))
        server.shutdown()
        server.server_close()
        driver.execute_cdp_cmd('Network.enable', {})
        driver.execute_cdp_cmd('Network.emulateNetworkConditions', {
            'offline': True, 'latency': 0, 'downloadThroughput': -1, 'uploadThroughput': -1})
        try:
            driver.get('about:blank')
            driver.get(base)
            wait_for('the opening with no network', lambda: scene_is(driver, SCENE_OPENING), 20)
            hold_until(driver, Keys.ESCAPE, 'the title with no network',
                       lambda: scene_is(driver, SCENE_TITLE), 10)
            hold_until(driver, Keys.ENTER, 'the stage with no network',
                       lambda: scene_is(driver, SCENE_STAGE), 10)
            s = wait_for('the ship with no network', lambda: ship(driver), 15)
            y0 = s['game']['playerCenter'][1]
            hold_until(driver, Keys.ARROW_DOWN, 'the ship moving with no network',
                       lambda: (ship(driver) or s)['game']['playerCenter'][1] >= y0 + 8, 10)
        finally:
            driver.execute_cdp_cmd('Network.emulateNetworkConditions', {
                'offline': False, 'latency': 0, 'downloadThroughput': -1, 'uploadThroughput': -1})
        errors = page_errors(driver)
        if errors:
            raise Failure('; '.join(errors))

    def new_build():
        again = serve(copy)
        try:
            here = 'http://127.0.0.1:%d/' % again.server_address[1]
            driver.get(here)
            first = wait_for('the first build kept', lambda: kept(driver), 60)
            # A new build: other files, and so a worker of another version.
            worker = os.path.join(copy, 'service_worker.js')
            text = open(worker).read()
            version = text.split("VERSION = '")[1].split("'")[0]
            with open(worker, 'w') as f:
                f.write(text.replace(version, 'rebuilt' + version[7:]))
            page = os.path.join(copy, 'index.html')
            text = open(page).read()
            with open(page, 'w') as f:
                f.write(text.replace('<title>', '<meta name="krolan-build" content="rebuilt"><title>'))
            # The browser looks for a new worker when the page is opened: the
            # page is opened again until the new build is in place.
            def replaced():
                driver.get(here)
                return wait_for_or_none(lambda: (lambda c: c and list(c) == [
                    'krolan-vistre-rebuilt' + version[7:]])(kept(driver)), 10)
            wait_for('the new build kept in place of the old', replaced, 90)
            driver.get(here)
            wait_for('the new build playing', lambda: driver.execute_script(
                'return !!document.querySelector("meta[name=krolan-build]") && '
                'window.krolanState && window.krolanState() !== null;'), 20)
            if list(first) != ['krolan-vistre-' + version]:
                raise Failure('the first build was kept as %s' % list(first))
            errors = page_errors(driver)
            if errors:
                raise Failure('; '.join(errors))
        finally:
            again.shutdown()
            again.server_close()

    try:
        checks.run('the page installs, and a second visit plays with the network cut',
                   play_offline)
        checks.run('a new build replaces the kept site', new_build)
    finally:
        shutil.rmtree(copy, ignore_errors=True)


def touch_point(driver, key):
    """The centre of the touch button that holds `key`, in page pixels."""
    return driver.execute_script(
        'var r = document.querySelector(\'#touch .button[data-key="\' + arguments[0] + \'"]\')'
        '.getBoundingClientRect();'
        'return r.width > 0 ? [r.left + r.width / 2, r.top + r.height / 2] : null;', key)


TOUCH_LAYOUT = '''
    var c = document.getElementById('screen').getBoundingClientRect();
    return {page: [innerWidth, innerHeight, document.documentElement.scrollHeight,
                   document.documentElement.scrollWidth],
            picture: [c.left, c.top, c.width, c.height],
            buttons: Array.prototype.map.call(document.querySelectorAll('#touch .button'),
                function(b) { var r = b.getBoundingClientRect();
                              return [r.left, r.top, r.width, r.height]; })};'''


def touch_checks(checks, driver, base, shots):
    """A phone held sideways: the virtual stick and the buttons play the game
    through touch events, two fingers at once; held upright, the page asks to
    turn it."""
    KEY_ENTER, KEY_CONTROL, KEY_ESCAPE = 13, 17, 27
    cdp = driver.execute_cdp_cmd

    def touches(kind, points):
        cdp('Input.dispatchTouchEvent', {'type': kind, 'touchPoints': [
            {'x': x, 'y': y, 'id': n, 'radiusX': 4, 'radiusY': 4, 'force': 1}
            for n, (x, y) in sorted(points.items())]})

    def hold_button(key, what, probe, seconds):
        x, y = touch_point(driver, key)
        touches('touchStart', {1: (x, y)})
        try:
            return wait_for(what, probe, seconds)
        finally:
            touches('touchEnd', {})

    def phone(width, height):
        cdp('Emulation.setDeviceMetricsOverride', {'width': width, 'height': height,
                                                    'deviceScaleFactor': 2, 'mobile': True})

    def ship_x(s):
        return s['game']['playerCenter'][0] - s['camera'][0]

    def shots_in(s):
        return any(a['kind'] == KIND_STRAIGHT_SHOT for a in s['actors'])

    def landscape():
        phone(844, 390)
        cdp('Emulation.setTouchEmulationEnabled', {'enabled': True, 'maxTouchPoints': 5})
        driver.get(base)
        wait_for('the touch controls shown', lambda: driver.execute_script(
            'return window.krolanTouch === true && !!window.krolanState && '
            'window.krolanState() !== null;'), 10)
        layout = driver.execute_script(TOUCH_LAYOUT)
        px, py, pw, ph = layout['picture']
        width, height, scroll_h, scroll_w = layout['page']
        if abs(ph - height) > 1 or scroll_h > height or scroll_w > width:
            raise Failure('the picture does not fill the phone: %s' % layout)
        for bx, by, bw, bh in layout['buttons']:
            if bx < px + pw and bx + bw > px:
                raise Failure('a button over the picture though the letterbox has room: %s' % layout)
        wait_for('the opening', lambda: scene_is(driver, SCENE_OPENING), 20)
        hold_button(KEY_ESCAPE, 'the title after the pause button',
                    lambda: scene_is(driver, SCENE_TITLE), 10)
        hold_button(KEY_ENTER, 'the stage after the Enter button',
                    lambda: scene_is(driver, SCENE_STAGE), 10)
        wait_for('the ship on the stage', lambda: ship(driver), 15)
        wait_for('the cannon quiet', lambda: not shots_in(state(driver)), 10)
        x0 = ship_x(ship(driver))
        # The left thumb lands, the right one holds fire, then the left one
        # pushes right: the ship flies right and fires at once.
        thumb = (px / 2 + 80, height * 0.6)
        fire = tuple(touch_point(driver, KEY_CONTROL))
        touches('touchStart', {1: thumb})
        touches('touchStart', {1: thumb, 2: fire})
        touches('touchMove', {1: (thumb[0] + 60, thumb[1]), 2: fire})
        try:
            both = wait_for('the ship moving right and firing together', lambda: (
                lambda t: t and ship_x(t) >= x0 + 8 and shots_in(t) and t)(ship(driver)), 10)
            if shots:
                time.sleep(1.5)  # the stage's fade-in is over by then, for the picture only
                driver.save_screenshot(os.path.join(shots, 'phone_landscape.png'))
        finally:
            touches('touchEnd', {})
        # Let go, nothing stays held: the keys the touches held are let go too.
        wait_for('every touch key let go', lambda: driver.execute_script(
            'return document.querySelector("#touch .held, #touch .stick:not(.hidden)") === null;'), 10)
        wait_for('the cannon quiet after the touches', lambda: not shots_in(state(driver)), 10)
        errors = page_errors(driver)
        if errors:
            raise Failure('; '.join(errors))
        return 'moved %d px right with shots in flight' % (ship_x(both) - x0)

    def portrait():
        phone(390, 844)
        wait_for('the turn-the-phone notice', lambda: driver.execute_script(
            'var t = document.getElementById("turn"); var r = t.getBoundingClientRect();'
            'return getComputedStyle(t).display !== "none" && r.width >= innerWidth && '
            'r.height >= innerHeight;'), 10)
        # The game behind the notice is held: the stage's pause menu opens.
        wait_for('the game held upright', lambda: state(driver)['game']['paused'] == 1, 10)
        if shots:
            driver.save_screenshot(os.path.join(shots, 'phone_portrait.png'))
        phone(844, 390)
        wait_for('the notice gone in landscape', lambda: driver.execute_script(
            'return getComputedStyle(document.getElementById("turn")).display === "none";'), 10)

    try:
        checks.run('touch: the stick moves the ship while the button fires', landscape)
        checks.run('touch: upright, the page asks to turn the phone', portrait)
    finally:
        cdp('Emulation.setTouchEmulationEnabled', {'enabled': False})
        cdp('Emulation.clearDeviceMetricsOverride', {})


def tap(driver, key):
    ActionChains(driver).key_down(key).key_up(key).perform()


def panel(driver):
    return driver.execute_script('return window.krolanPanel ? window.krolanPanel() : null;')


def storage_settled(driver):
    """The browser's storage read back and every change written."""
    return driver.execute_script(
        'var s = Module.krolanStorage; return !!s && s.state === "ready" && !s.busy && !s.again;')


def settings_checks(checks, driver, base):
    """The F1 panel in the page: a volume and a key binding changed there are
    still in force after the page is loaded again."""
    ROW_MUSIC, ROW_FIRE = 0, 3 + 4

    def to_title():
        wait_for('the opening', lambda: scene_is(driver, SCENE_OPENING), 20)
        hold_until(driver, Keys.ESCAPE, 'the title', lambda: scene_is(driver, SCENE_TITLE), 10)

    def press_until(key, what, probe, seconds):
        # A key press reaches the panel as a message, never lost between
        # two polls: one press, then its effect is waited for.
        tap(driver, key)
        return wait_for(what, probe, seconds)

    def survive_reload():
        driver.get(base)
        wait_for('the storage read', lambda: storage_settled(driver), 20)
        gain0 = driver.execute_script('return Module.krolanSound.musicGain;')
        to_title()
        press_until(Keys.F1, 'the F1 panel open', lambda: (panel(driver) or {}).get('open'), 10)
        if panel(driver)['selected'] != ROW_MUSIC:
            raise Failure('the panel opened on row %s' % panel(driver)['selected'])
        # Music three steps down.
        for _ in range(3):
            gain = driver.execute_script('return Module.krolanSound.musicGain;')
            press_until(Keys.ARROW_LEFT, 'the music volume lower', lambda: driver.execute_script(
                'return Module.krolanSound.musicGain;') < gain, 5)
        lowered = driver.execute_script('return Module.krolanSound.musicGain;')
        # Fire on F instead of Control.
        for _ in range(ROW_FIRE):
            row = panel(driver)['selected']
            press_until(Keys.ARROW_DOWN, 'the next row', lambda: panel(driver)['selected'] == row + 1, 5)
        press_until(Keys.ENTER, 'the panel waiting for a key', lambda: panel(driver)['remapping'], 5)
        press_until('f', 'fire bound to F', lambda: not panel(driver)['remapping'], 5)
        press_until(Keys.ESCAPE, 'the panel closed', lambda: not panel(driver)['open'], 5)
        wait_for('the settings written to the storage', lambda: driver.execute_script(
            'return Module.krolanStorage.saves > 0;') and storage_settled(driver), 20)

        driver.get(base)
        wait_for('the storage read again', lambda: storage_settled(driver), 20)
        gain = wait_for('the music volume', lambda: driver.execute_script(
            'return Module.calledRun && Module.krolanSound && Module.krolanSound.musicGain;'), 10)
        if abs(gain - lowered) > 1e-6 or not gain < gain0:
            raise Failure('after a reload the music gain is %s, was set to %s (full: %s)' % (
                gain, lowered, gain0))
        to_title()
        hold_until(driver, Keys.ENTER, 'the stage', lambda: scene_is(driver, SCENE_STAGE), 10)
        wait_for('the ship', lambda: ship(driver), 15)
        shots = lambda: any(a['kind'] == KIND_STRAIGHT_SHOT for a in state(driver)['actors'])
        wait_for('the cannon quiet', lambda: not shots(), 10)
        ActionChains(driver).key_down(Keys.CONTROL).perform()
        try:
            # Control is free now: held for a while, it fires nothing.
            held_since = time.monotonic()
            passes = state(driver)['pass']
            wait_for('Control held over 70 passes', lambda: state(driver)['pass'] >= passes + 70, 10)
            if shots():
                raise Failure('Control still fires after fire was bound to F')
        finally:
            ActionChains(driver).key_up(Keys.CONTROL).perform()
        hold_until(driver, 'f', 'a shot fired with F', shots, 10)
        errors = page_errors(driver)
        if errors:
            raise Failure('; '.join(errors))
        return 'music gain %.2f and fire on F after the reload' % gain

    checks.run('F1: a volume and a key binding survive a reload', survive_reload)


SETTINGS_FILE = '/home/web_user/.config/krolan-vistre/settings.ini'

# Fills the page's store as a first visit would have, with a settings file of
# `text`.
FILL_STORE = '''
    var done = arguments[arguments.length - 1], text = arguments[0], path = arguments[1];
    var request = indexedDB.open('/home/web_user', 21);
    request.onupgradeneeded = function() {
      request.result.createObjectStore('FILE_DATA').createIndex('timestamp', 'timestamp', {unique: false});
    };
    request.onerror = function() { done('cannot open: ' + request.error); };
    request.onsuccess = function() {
      var db = request.result, t = db.transaction(['FILE_DATA'], 'readwrite');
      var store = t.objectStore('FILE_DATA'), now = new Date();
      store.put({timestamp: now, mode: 16877}, '/home/web_user/.config');
      store.put({timestamp: now, mode: 16877}, '/home/web_user/.config/krolan-vistre');
      store.put({timestamp: now, mode: 33188, contents: new TextEncoder().encode(text)}, path);
      t.oncomplete = function() { db.close(); done('filled'); };
      t.onerror = function() { done('cannot write: ' + t.error); };
    };'''

BLOCKED = '''IDBFactory.prototype.open = function() {
    throw new DOMException('The user denied permission to access the database.', 'SecurityError');
};'''
FULL = '''IDBObjectStore.prototype.put = function() {
    throw new DOMException('The quota has been exceeded.', 'QuotaExceededError');
};'''


def storage_fault_checks(checks, driver, site):
    """Storage that is damaged, blocked or full: one line in the page, and the
    game plays on (with the defaults where nothing could be read)."""
    cases = [
        # name, script before the page, settings file text, change a setting, the line
        ('a damaged settings file', None, '\x00\xff garbage\nmusic_volume = loud\n[[[\n', False,
         'damaged'),
        ('storage blocked (a private window)', BLOCKED, None, False, 'does not let this page keep'),
        ('storage full', FULL, None, True, 'full'),
    ]

    def run(script, text, change, line):
        server = serve(site)
        base = 'http://127.0.0.1:%d/' % server.server_address[1]
        added = None
        try:
            if text is not None:
                driver.get(base + 'manifest.webmanifest')  # the site's origin, without the game
                filled = driver.execute_async_script(FILL_STORE, text, SETTINGS_FILE)
                if filled != 'filled':
                    raise Failure('the store could not be filled: %s' % filled)
            if script:
                added = driver.execute_cdp_cmd('Page.addScriptToEvaluateOnNewDocument',
                                               {'source': script})['identifier']
            driver.get(base)
            wait_for('the opening', lambda: scene_is(driver, SCENE_OPENING), 20)
            if change:
                wait_for('the storage read', lambda: driver.execute_script(
                    'return Module.krolanStorage.state === "ready";'), 20)
                ActionChains(driver).key_down(Keys.F1).key_up(Keys.F1).perform()
                wait_for('the F1 panel open', lambda: (panel(driver) or {}).get('open'), 10)
                ActionChains(driver).key_down(Keys.ARROW_LEFT).key_up(Keys.ARROW_LEFT).perform()
                ActionChains(driver).key_down(Keys.ESCAPE).key_up(Keys.ESCAPE).perform()
                wait_for('the F1 panel closed', lambda: not panel(driver)['open'], 10)
            note = wait_for('the line in the page', lambda: driver.execute_script(
                'return window.krolanStorageNote;'), 20)
            if line not in note:
                raise Failure('the page says %r' % note)
            shown = driver.find_element('id', 'message').text
            if shown != note:
                raise Failure('the page shows %r, not the note %r' % (shown, note))
            # The game plays on: the title and the stage.
            wait_for('the opening or later', lambda: state(driver)['scene'] >= SCENE_OPENING, 10)
            hold_until(driver, Keys.ESCAPE, 'the title', lambda: scene_is(driver, SCENE_TITLE), 10)
            hold_until(driver, Keys.ENTER, 'the stage', lambda: scene_is(driver, SCENE_STAGE), 10)
            wait_for('the ship', lambda: ship(driver), 15)
            if text is not None:
                gain = driver.execute_script('return Module.krolanSound.musicGain;')
                if gain != 1:
                    raise Failure('the damaged file left the music gain at %s' % gain)
            errors = page_errors(driver)
            if errors:
                raise Failure('; '.join(errors))
            return note
        finally:
            if added:
                driver.execute_cdp_cmd('Page.removeScriptToEvaluateOnNewDocument',
                                       {'identifier': added})
            server.shutdown()
            server.server_close()

    for name, script, text, change, line in cases:
        checks.run('storage: %s gives one line and play goes on' % name,
                   functools.partial(run, script, text, change, line))


def records(driver):
    return driver.execute_script('return window.krolanRecords ? window.krolanRecords() : null;')


def pack_replay(data):
    """A replay file as a ?replay= link holds it: raw deflate, then base64url."""
    packer = zlib.compressobj(9, zlib.DEFLATED, -15)
    packed = packer.compress(data) + packer.flush()
    return base64.urlsafe_b64encode(packed).decode().rstrip('=')


def records_checks(checks, driver, site, args):
    """A game ended with "End Game" leaves a replay and a score entry that are
    still there after a reload; the page downloads that replay, and a link with
    it packed in plays it and verifies it, passing through the same states as
    krolan-replay --replay."""
    server = serve(site)
    base = 'http://127.0.0.1:%d/' % server.server_address[1]
    downloads = tempfile.mkdtemp(prefix='krolan-downloads-')
    kept = {}

    def end_game():
        driver.get(base)
        wait_for('the storage read', lambda: storage_settled(driver), 20)
        if (records(driver) or {}).get('scores'):
            raise Failure('a score table before any game: %s' % records(driver))
        wait_for('the opening', lambda: scene_is(driver, SCENE_OPENING), 20)
        hold_until(driver, Keys.ESCAPE, 'the title', lambda: scene_is(driver, SCENE_TITLE), 10)
        hold_until(driver, Keys.ENTER, 'the stage', lambda: scene_is(driver, SCENE_STAGE), 10)
        wait_for('the ship', lambda: ship(driver), 15)
        hold_until(driver, Keys.ARROW_UP, 'the ship moving up', lambda: (lambda t: t and t['game'][
            'playerCenter'][1] < 300)(ship(driver)), 10)
        hold_until(driver, Keys.ESCAPE, 'the pause menu', lambda: state(driver)['game']['paused'] == 1, 10)
        hold_until(driver, Keys.ARROW_DOWN, 'End Game chosen',
                   lambda: state(driver)['game']['pauseChoice'] == 1, 10)
        hold_until(driver, Keys.ENTER, 'the game ended', lambda: not scene_is(driver, SCENE_STAGE), 10)
        table = wait_for('the score entry', lambda: (records(driver) or {}).get('scores'), 20)
        wait_for('the records written to the storage', lambda: storage_settled(driver), 20)
        entry = table[0]
        if entry['ended'] != 'endgame' or entry['kind'] != 'plain':
            raise Failure('the entry is %s' % entry)
        kept['entry'] = entry
        kept['bytes'] = bytes(driver.execute_script(
            'return Array.from(Module.FS.readFile(arguments[0]));',
            records(driver)['replays'] + '/' + entry['replay']))

        driver.get(base)
        wait_for('the storage read again', lambda: storage_settled(driver), 20)
        after = wait_for('the score table after the reload', lambda: (records(driver) or {}).get(
            'scores'), 20)
        if after != table:
            raise Failure('after the reload the table is %s, was %s' % (after, table))
        again = bytes(driver.execute_script(
            'try { return Array.from(Module.FS.readFile(arguments[0])); } catch (e) { return []; }',
            records(driver)['replays'] + '/' + entry['replay']))
        if again != kept['bytes']:
            raise Failure('the replay file after the reload differs (%d bytes, was %d)' % (
                len(again), len(kept['bytes'])))
        errors = page_errors(driver)
        if errors:
            raise Failure('; '.join(errors))
        return 'score %d, %s, %d bytes' % (entry['score'], entry['replay'], len(again))

    def download():
        if 'bytes' not in kept:
            raise Failure('no game was kept')
        driver.execute_cdp_cmd('Browser.setDownloadBehavior', {'behavior': 'allow',
                                                               'downloadPath': downloads})
        driver.find_element('id', 'download').click()
        path = os.path.join(downloads, kept['entry']['replay'])
        got = wait_for('the replay downloaded', lambda: os.path.isfile(path) and (
            lambda b: b == kept['bytes'] and b)(open(path, 'rb').read()), 20)
        return '%s, %d bytes' % (os.path.basename(path), len(got))

    def link():
        if 'bytes' not in kept:
            raise Failure('no game was kept')
        replay_file = os.path.join(downloads, 'linked.replay')
        with open(replay_file, 'wb') as f:
            f.write(kept['bytes'])
        header = dict(line.split('=', 1) for line in kept['bytes'].decode().splitlines()
                      if '=' in line and not line[0].isdigit())
        passes = int(header['result.passes'])
        dump = sorted({1, 2, passes // 3, passes // 2, passes - 1, passes})
        expected = subprocess.run([args.replay, '--data', args.data, '--replay', replay_file,
                                   '--dump', ','.join(map(str, dump))],
                                  check=True, capture_output=True, text=True).stdout.splitlines()
        packed = pack_replay(kept['bytes'])
        page = page_replay(driver, base + '?replay=' + packed + '&fast&dump=' +
                           ','.join(map(str, dump)))
        lines = [json.loads(p) for p in page]
        verdicts = [l['verify'] for l in lines if 'verify' in l]
        if not verdicts or not verdicts[0].startswith('verified'):
            raise Failure('the page says %s' % (verdicts or page[-2:]))
        states = [p for p in page if '"verify"' not in p]
        for n, p in zip(expected, states):
            if n != p:
                raise Failure('pass %s differs:\n  native %s\n  page   %s' % (
                    json.loads(n).get('pass'), n[:400], p[:400]))
        if len(states) != len(expected):
            raise Failure('the page gave %d lines, krolan-replay %d' % (len(states), len(expected)))
        shown = driver.find_element('id', 'message').text
        if 'verified' not in shown:
            raise Failure('the page shows %r' % shown)
        # Opened as a person would (no &fast), the replay plays in the viewer,
        # with its status line under the picture, and when its game ends the
        # page gives the same verdict.
        driver.get(base + '?replay=' + packed)
        wait_for('the viewer playing the replay', lambda: driver.execute_script(
            'return window.krolanStatusBar;').startswith('PLAY '), 20)
        watched = wait_for('the watched replay\'s verdict', lambda: [json.loads(p)['verify'] for p in (
            driver.execute_script('return Module.krolanReport;') or []) if '"verify"' in p], 120)
        if watched != verdicts[:1]:
            raise Failure('watched, the page says %s' % watched)
        # The page's own link for the replay is the one opened here.
        driver.get(base)
        wait_for('the records', lambda: records(driver), 20)
        driver.find_element('id', 'share').click()
        own = wait_for('the page\'s link', lambda: driver.execute_script(
            'return document.getElementById("link").href;').split('?replay=')[-1] if '?replay=' in
            driver.execute_script('return document.getElementById("link").href;') else None, 10)
        if zlib.decompress(base64.urlsafe_b64decode(own + '=' * (-len(own) % 4)), -15) != kept['bytes']:
            raise Failure('the page\'s own link does not unpack to the replay')
        # The file dropped on the page opens as such a link and plays.
        driver.execute_script('''
            var dt = new DataTransfer();
            dt.items.add(new File([new Uint8Array(arguments[0])], 'dropped.replay'));
            document.dispatchEvent(new DragEvent('drop', {dataTransfer: dt, bubbles: true,
                                                          cancelable: true}));''', list(kept['bytes']))
        def dropped_verified():
            try:  # the page is replaced by the link's meanwhile
                return '?replay=' in driver.current_url and driver.execute_script(
                    'return !!window.Module && !!window.krolanStatusBar &&'
                    ' (Module.krolanReport || []).some(function(l) {'
                    ' return l.indexOf(\'"verify":"verified\') >= 0; });')
            except Exception:
                return None
        wait_for('the dropped replay verified in the viewer', dropped_verified, 120)
        errors = page_errors(driver)
        if errors:
            raise Failure('; '.join(errors))
        return '%s; link %d characters for %d bytes; passes %s identical' % (
            verdicts[0], len(base + '?replay=' + packed), len(kept['bytes']), ','.join(map(str, dump)))

    def clear_link():
        # The recorded stage clear as a replay file, packed into a link.
        subprocess.run([args.replay, '--data', args.data, '--keys', args.keys, '--passes',
                        str(last_pass(open(args.keys).read())), '--save-replays', downloads],
                       check=True, capture_output=True)
        data = open(os.path.join(downloads, 'game-1.replay'), 'rb').read()
        packed = pack_replay(data)
        page = page_replay(driver, base + '?replay=' + packed + '&fast&dump=1')
        verdicts = [json.loads(p)['verify'] for p in page if '"verify"' in p]
        if not verdicts or not verdicts[0].startswith('verified: ') or 'ended clear' not in verdicts[0]:
            raise Failure('the page says %s' % (verdicts or page[-2:]))
        return '%s; the replay is %d bytes, %d packed, the link %d characters' % (
            verdicts[0], len(data), len(base64.urlsafe_b64decode(packed + '=' * (-len(packed) % 4))),
            len(base + '?replay=' + packed))

    def play_from_scores():
        # The F1 panel's page of best scores plays the kept game again: its
        # keys, not the page's, drive it, so it ends by its own End Game.
        if 'entry' not in kept:
            raise Failure('no game was kept')
        driver.get(base)
        wait_for('the storage read', lambda: storage_settled(driver), 20)
        wait_for('the opening', lambda: scene_is(driver, SCENE_OPENING), 20)
        hold_until(driver, Keys.ESCAPE, 'the title', lambda: scene_is(driver, SCENE_TITLE), 10)
        tap(driver, Keys.F1)
        wait_for('the F1 panel open', lambda: (panel(driver) or {}).get('open'), 10)
        for _ in range(2):
            row = panel(driver)['selected']
            tap(driver, Keys.ARROW_UP)
            wait_for('the row above', lambda: panel(driver)['selected'] != row, 5)
        tap(driver, Keys.ENTER)
        wait_for('the page of best scores', lambda: panel(driver)['scores'], 10)
        tap(driver, Keys.ENTER)  # its first entry
        wait_for('the kept game replayed on the stage', lambda: scene_is(driver, SCENE_STAGE), 30)
        wait_for('the replayed game ending by its own End Game',
                 lambda: not scene_is(driver, SCENE_STAGE), 120)
        after = records(driver)
        if after['scores'] != [kept['entry']] and after['scores'][:1] != [kept['entry']]:
            raise Failure('the table changed: %s' % after['scores'])
        names = driver.execute_script('return Module.FS.readdir(arguments[0]);', after['replays'])
        if sum(n.endswith('.replay') for n in names) != 1:
            raise Failure('the replayed game was kept as a new one: %s' % names)
        errors = page_errors(driver)
        if errors:
            raise Failure('; '.join(errors))

    try:
        checks.run('a game ended with End Game leaves a replay and a score that survive a reload',
                   end_game)
        checks.run('the F1 page of best scores plays the kept game again', play_from_scores)
        checks.run('the download button gives that replay', download)
        checks.run('a ?replay= link plays and verifies it as krolan-replay does', link)
        checks.run('the recorded stage clear fits in a link that verifies', clear_link)
    finally:
        server.shutdown()
        server.server_close()
        shutil.rmtree(downloads, ignore_errors=True)


def practice_checks(checks, driver, site, args):
    """The F1 panel's Boss practice starts a practice in the page: the
    approach played unseen, the player at the boss; the game is kept as a
    practice replay, which verifies, and stays out of the score table."""
    server = serve(site)
    base = 'http://127.0.0.1:%d/' % server.server_address[1]
    ROW_PRACTICE, PAGE_PRACTICE, PRACTICE_ROW_START = 13, 2, 4

    def press_until(key, what, probe, seconds):
        tap(driver, key)
        return wait_for(what, probe, seconds)

    def boss_practice():
        driver.get(base)
        wait_for('the storage read', lambda: storage_settled(driver), 20)
        before = records(driver)
        wait_for('the opening', lambda: scene_is(driver, SCENE_OPENING), 20)
        hold_until(driver, Keys.ESCAPE, 'the title', lambda: scene_is(driver, SCENE_TITLE), 10)
        press_until(Keys.F1, 'the F1 panel open', lambda: (panel(driver) or {}).get('open'), 10)
        for _ in range(20):
            row = panel(driver)['selected']
            if row == ROW_PRACTICE:
                break
            press_until(Keys.ARROW_UP, 'the row above', lambda: panel(driver)['selected'] != row, 5)
        press_until(Keys.ENTER, 'the Practice page', lambda: panel(driver)['page'] == PAGE_PRACTICE, 10)
        for _ in range(10):
            row = panel(driver)['selected']
            if row == PRACTICE_ROW_START:
                break
            press_until(Keys.ARROW_DOWN, 'the row below', lambda: panel(driver)['selected'] != row, 5)
        press_until(Keys.ENTER, 'the panel closed', lambda: not panel(driver)['open'], 10)
        # The approach runs unseen: the game is on the stage, far into it, and
        # the boss comes.
        wait_for('the boss', lambda: (lambda s: s and s['scene'] == SCENE_STAGE and any(
            a['kind'] == KIND_STAGE_BOSS for a in s['actors']) and s)(state(driver)), 60)
        at = state(driver)['pass']
        wait_for('the ship', lambda: ship(driver), 20)
        hold_until(driver, Keys.ESCAPE, 'the pause menu', lambda: state(driver)['game']['paused'] == 1, 10)
        hold_until(driver, Keys.ARROW_DOWN, 'End Game chosen',
                   lambda: state(driver)['game']['pauseChoice'] == 1, 10)
        hold_until(driver, Keys.ENTER, 'the practice ended', lambda: not scene_is(driver, SCENE_STAGE), 10)
        kept = wait_for('the practice kept', lambda: (lambda r: r and r['last'] and r['last'] != (
            before or {}).get('last') and r)(records(driver)), 20)
        wait_for('the records written to the storage', lambda: storage_settled(driver), 20)
        data = bytes(driver.execute_script('return Array.from(Module.FS.readFile(arguments[0]));',
                                           kept['replays'] + '/' + kept['last']))
        header = dict(line.split('=', 1) for line in data.decode().splitlines()
                      if '=' in line and not line[0].isdigit())
        if header.get('practice') != 'boss' or 'practice.pass' not in header:
            raise Failure('the kept replay is not marked as a practice: %s' % {
                k: v for k, v in header.items() if not k.startswith('start.')})
        if kept['scores'] != (before or {}).get('scores', []):
            raise Failure('the practice entered the score table: %s' % kept['scores'])
        # Its replay plays the approach and the practice again, as kept.
        page = page_replay(driver, base + '?replay=' + pack_replay(data) + '&fast')
        verdicts = [json.loads(p)['verify'] for p in page if '"verify"' in p]
        if not verdicts or not verdicts[0].startswith('verified: ') or 'ended endgame' not in verdicts[0]:
            raise Failure('the practice replay: %s' % (verdicts or page[-2:]))
        errors = page_errors(driver)
        if errors:
            raise Failure('; '.join(errors))
        return 'the boss at pass %d (practice.pass %s); %s' % (at, header['practice.pass'], verdicts[0])

    try:
        checks.run('F1: Boss practice starts at the boss, kept as a practice out of the score table',
                   boss_practice)
    finally:
        server.shutdown()
        server.server_close()


STATE_AND_SONG = '''
    var s = window.krolanState ? window.krolanState() : null;
    var a = Module.krolanSound, song = null;
    if (a) for (var id in a.songs) {
      var t = a.songs[id];
      if (t.playing && t.source) song = {position: a.position(t), end: t.end};
    }
    return {state: s, song: song, bar: window.krolanStatusBar};'''


def without_sounds(dump):
    """A state dump without the effects its pass started: only a replay run
    that sounds nothing records those."""
    return {k: v for k, v in dump.items() if k != 'sounds'}


def viewer_checks(checks, driver, site, args, shots):
    """A replay link plays in the game's viewer: the status line under the
    picture, pause, speeds, going back 10 s and to the start, each pass shown
    the one krolan-replay --replay reaches, the song going on from where the
    pass is after a seek, and the verdict when its game ends."""
    folder = tempfile.mkdtemp(prefix='krolan-viewer-')
    # The site with a replay file beside it, for a link that names it.
    copy = os.path.join(folder, 'site')
    shutil.copytree(site, copy)
    server = serve(copy)
    base = 'http://127.0.0.1:%d/' % server.server_address[1]

    def look():
        return driver.execute_script(STATE_AND_SONG)

    def bar_says(*words):
        return lambda: (lambda b: b and all(w in b.split() for w in words) and look())(
            driver.execute_script('return window.krolanStatusBar;'))

    def bar_pass(n):
        # The line is set after the pass, so the state read then is that pass's.
        def probe():
            v = look()
            words = (v['bar'] or '').split()
            return 'PASS' in words and words[words.index('PASS') + 1] == str(n) and v
        return probe

    def song_follows(what):
        # The stage's song began with the replay's first pass; at 1x it plays
        # on from (pass - 1) steps of 14 ms, wrapped at its end.
        def near():
            v = look()
            if not v['song'] or not v['state'] or v['song']['end'] <= 0:
                return None
            want = ((v['state']['pass'] - 1) * 0.014) % v['song']['end']
            return abs(v['song']['position'] - want) < 0.5 and v
        v = wait_for_or_none(near, 10)
        if not v:
            v = look()
            raise Failure('%s: at pass %s the song is at %s, not %.2f s' % (
                what, v['state'] and v['state']['pass'], v['song'],
                ((v['state']['pass'] - 1) * 0.014) if v['state'] else -1))
        if v['song']['position'] < 1.0:
            raise Failure('%s: the song started again (%s)' % (what, v['song']))
        return v

    def same_as_tool(replay_file, dump):
        line = subprocess.run([args.replay, '--data', args.data, '--replay', replay_file,
                               '--dump', str(dump['pass'])], check=True, capture_output=True,
                              text=True).stdout.splitlines()[0]
        native = without_sounds(json.loads(line))
        if native != without_sounds(dump):
            raise Failure('pass %d differs:\n  native %s\n  viewer %s' % (
                dump['pass'], json.dumps(native)[:400], json.dumps(without_sounds(dump))[:400]))

    def seeking():
        subprocess.run([args.replay, '--data', args.data, '--keys', args.keys, '--passes',
                        str(last_pass(open(args.keys).read())), '--save-replays', folder],
                       check=True, capture_output=True)
        replay_file = os.path.join(folder, 'game-1.replay')
        packed = pack_replay(open(replay_file, 'rb').read())
        driver.get(base + '?replay=' + packed)
        wait_for('the viewer at 1x', bar_says('PLAY', '1X'), 30)
        wait_for('the storage read', lambda: storage_settled(driver), 20)
        table = records(driver)['scores']
        # The buttons under the picture press the viewer's keys (a touch
        # screen has no others).
        pause = driver.find_element('css selector', '#viewer-buttons button[data-key="32"]')
        pause.click()
        wait_for('paused by its button', bar_says('PAUSED'), 10)
        pause.click()
        wait_for('playing on by its button', bar_says('PLAY'), 10)
        for speed in ['2X', '4X', '8X']:
            tap(driver, Keys.ARROW_RIGHT)
            wait_for('the viewer at ' + speed, bar_says('PLAY', speed), 10)
        wait_for('pass 2000 at 8x', lambda: (lambda v: v['state']['pass'] > 2000)(look()), 60)
        tap(driver, Keys.SPACE)
        paused = wait_for('the viewer paused', bar_says('PAUSED'), 10)
        if paused['song']:
            raise Failure('paused, the song plays on: %s' % paused['song'])
        for speed in ['MAX', '1X']:
            tap(driver, Keys.ARROW_RIGHT)
            wait_for('paused at ' + speed, bar_says('PAUSED', speed), 10)
        held = look()['state']
        # Paused, the pass shown is the one the replay tool reaches.
        same_as_tool(replay_file, held)
        tap(driver, '.')
        stepped = wait_for('a step', bar_pass(held['pass'] + 1), 10)
        same_as_tool(replay_file, stepped['state'])
        tap(driver, Keys.SPACE)
        wait_for('playing on at 1x', bar_says('PLAY', '1X'), 10)
        resumed = song_follows('played on after the pause')
        before = look()['state']['pass']
        tap(driver, Keys.ARROW_LEFT)
        back = wait_for('10 s back', lambda: (lambda v: v['state']['pass'] < before - 600 and v)(
            look()), 20)
        after_seek = song_follows('after going back 10 s')
        tap(driver, Keys.SPACE)
        shown = wait_for('paused again', bar_says('PAUSED'), 10)
        same_as_tool(replay_file, shown['state'])
        if shots:
            driver.save_screenshot(os.path.join(shots, 'viewer.png'))
        tap(driver, Keys.HOME)
        start = wait_for('back to the start', bar_pass(1), 20)
        same_as_tool(replay_file, start['state'])
        tap(driver, Keys.SPACE)
        for speed in ['2X', '4X', '8X', 'MAX']:
            tap(driver, Keys.ARROW_RIGHT)
            wait_for('the viewer at ' + speed, bar_says(speed), 10)
        verdict = wait_for('the verdict at the replay\'s end', lambda: [json.loads(p)['verify'] for p in (
            driver.execute_script('return Module.krolanReport;') or []) if '"verify"' in p], 180)
        if not verdict[0].startswith('verified: ') or 'ended clear' not in verdict[0]:
            raise Failure('the page says %s' % verdict)
        shown_line = driver.find_element('id', 'message').text
        if 'verified' not in shown_line:
            raise Failure('the page shows %r' % shown_line)
        if records(driver)['scores'] != table:
            raise Failure('the watched replay changed the score table: %s' % records(driver)['scores'])
        errors = page_errors(driver)
        if errors:
            raise Failure('; '.join(errors))
        return 'paused at %d, stepped, song at %.1f s after the pause and %.1f s after going back ' \
               'to pass %d, start; %s' % (held['pass'], resumed['song']['position'],
                                         after_seek['song']['position'], back['state']['pass'],
                                         verdict[0])

    def take_over():
        replay_file = os.path.join(folder, 'game-1.replay')
        if not os.path.isfile(replay_file):
            raise Failure('no replay was made')
        driver.get(base + '?replay=' + pack_replay(open(replay_file, 'rb').read()))
        wait_for('the viewer past pass 100', lambda: (lambda v: v['state'] and v['state'][
            'pass'] > 100 and v['bar'])(look()), 30)
        wait_for('the storage read', lambda: storage_settled(driver), 20)
        before = records(driver)
        tap(driver, Keys.ENTER)
        wait_for('the status line gone', lambda: driver.execute_script(
            'return window.krolanStatusBar;') == '', 10)
        y = ship(driver)['game']['playerCenter'][1]
        hold_until(driver, Keys.ARROW_DOWN, 'the player\'s own key moving the ship', lambda: (
            lambda t: t and t['game']['playerCenter'][1] > y + 20)(ship(driver)), 10)
        hold_until(driver, Keys.ESCAPE, 'the pause menu', lambda: state(driver)['game']['paused'] == 1, 10)
        hold_until(driver, Keys.ARROW_DOWN, 'End Game chosen',
                   lambda: state(driver)['game']['pauseChoice'] == 1, 10)
        hold_until(driver, Keys.ENTER, 'the game ended', lambda: not scene_is(driver, SCENE_STAGE), 10)
        kept = wait_for('the game taken over kept', lambda: (lambda r: r and r['last'] and r[
            'last'] != before['last'] and r)(records(driver)), 20)
        wait_for('the records written to the storage', lambda: storage_settled(driver), 20)
        data = bytes(driver.execute_script('return Array.from(Module.FS.readFile(arguments[0]));',
                                           kept['replays'] + '/' + kept['last']))
        marked = [line for line in data.decode().splitlines() if line.startswith('practice=')]
        if not marked or 'take-over of' not in marked[0]:
            raise Failure('the kept game is not marked as a take-over: %s' % marked)
        if kept['scores'] != before['scores']:
            raise Failure('the take-over entered the score table: %s' % kept['scores'])
        page = page_replay(driver, base + '?replay=' + pack_replay(data) + '&fast')
        verdicts = [json.loads(p)['verify'] for p in page if '"verify"' in p]
        if not verdicts or not verdicts[0].startswith('verified: '):
            raise Failure('the take-over\'s replay: %s' % (verdicts or page[-2:]))
        errors = page_errors(driver)
        if errors:
            raise Failure('; '.join(errors))
        return '%s; %s' % (marked[0], verdicts[0])

    def on_a_phone():
        # Held sideways on a phone: the status line at the foot under the
        # picture, the viewer's buttons beside it, neither over it.
        replay_file = os.path.join(folder, 'game-1.replay')
        if not os.path.isfile(replay_file):
            raise Failure('no replay was made')
        driver.execute_cdp_cmd('Emulation.setDeviceMetricsOverride', {
            'width': 844, 'height': 390, 'deviceScaleFactor': 2, 'mobile': True})
        driver.execute_cdp_cmd('Emulation.setTouchEmulationEnabled', {'enabled': True,
                                                                      'maxTouchPoints': 5})
        try:
            driver.get(base + '?replay=' + pack_replay(open(replay_file, 'rb').read()))
            wait_for('the viewer on a touch screen', lambda: driver.execute_script(
                'return !!window.krolanTouch && !!window.krolanStatusBar;'), 30)
            # Past the stage's fade-in, for the screenshot.
            wait_for('the viewer past pass 200', lambda: (lambda v: v['state'] and v['state'][
                'pass'] > 200)(look()), 30)
            def placed():
                return driver.execute_script('''
                    function box(e) { var r = e.getBoundingClientRect();
                      return {left: r.left, top: r.top, right: r.right, bottom: r.bottom}; }
                    var buttons = Array.prototype.map.call(
                      document.querySelectorAll('#viewer-buttons button'), box);
                    return {picture: box(document.getElementById('screen')),
                            bar: box(document.getElementById('viewer-bar')), buttons: buttons,
                            height: window.innerHeight,
                            controls: getComputedStyle(document.getElementById('touch')).display};''')
            def settled():
                p = placed()
                ok = (p['bar']['top'] >= p['picture']['bottom'] - 1 and
                      p['bar']['bottom'] <= p['height'] + 1 and p['bar']['bottom'] > p['height'] - 2 and
                      all(b['left'] >= p['picture']['right'] - 1 and b['bottom'] <= p['bar']['top'] + 1
                          for b in p['buttons']) and p['controls'] == 'none')
                return ok and p
            p = wait_for_or_none(settled, 10)
            if not p:
                raise Failure('the viewer on a phone is laid out so: %s' % placed())
            if shots:
                driver.save_screenshot(os.path.join(shots, 'phone_viewer.png'))
            tap_at = p['buttons'][0]
            driver.execute_cdp_cmd('Input.dispatchTouchEvent', {'type': 'touchStart', 'touchPoints': [
                {'x': (tap_at['left'] + tap_at['right']) / 2, 'y': (tap_at['top'] + tap_at['bottom']) / 2}]})
            driver.execute_cdp_cmd('Input.dispatchTouchEvent', {'type': 'touchEnd', 'touchPoints': []})
            wait_for('paused by a tap on its button', bar_says('PAUSED'), 10)
            errors = page_errors(driver)
            if errors:
                raise Failure('; '.join(errors))
            return 'picture %d-%d px high, bar %d-%d, buttons from x %d' % (
                p['picture']['top'], p['picture']['bottom'], p['bar']['top'], p['bar']['bottom'],
                min(b['left'] for b in p['buttons']))
        finally:
            driver.execute_cdp_cmd('Emulation.setTouchEmulationEnabled', {'enabled': False})
            driver.execute_cdp_cmd('Emulation.clearDeviceMetricsOverride', {})

    def beside_the_site():
        replay_file = os.path.join(folder, 'game-1.replay')
        if not os.path.isfile(replay_file):
            raise Failure('no replay was made')
        shutil.copy(replay_file, os.path.join(copy, 'clear.replay'))
        driver.get(base + '?replay=clear.replay')
        wait_for('the named file in the viewer', bar_says('PLAY', '1X'), 30)
        for speed in ['2X', '4X', '8X', 'MAX']:
            tap(driver, Keys.ARROW_RIGHT)
            wait_for('the viewer at ' + speed, bar_says(speed), 10)
        verdict = wait_for('its verdict', lambda: [json.loads(p)['verify'] for p in (
            driver.execute_script('return Module.krolanReport;') or []) if '"verify"' in p], 180)
        if not verdict[0].startswith('verified: ') or 'ended clear' not in verdict[0]:
            raise Failure('the page says %s' % verdict)
        # Escape stops the viewer, as on the desktop, and the page says so.
        tap(driver, Keys.ESCAPE)
        wait_for('the viewer closed', lambda: driver.execute_script(
            'return Module.krolanEnded !== undefined && !window.krolanStatusBar;'), 20)
        said = driver.find_element('id', 'status').text
        if 'viewer has closed' not in said:
            raise Failure('after Escape the page says %r' % said)
        errors = page_errors(driver)
        if errors:
            raise Failure('; '.join(errors))
        # A file that is not there: one line says so, and the game does not start.
        driver.get(base + '?replay=missing.replay')
        line = wait_for('the page saying why', lambda: (lambda t: 'missing.replay' in t and t)(
            driver.find_element('id', 'message').text), 20)
        if driver.execute_script('return window.krolanStatusBar;'):
            raise Failure('the viewer runs without a replay')
        unexpected = [e for e in page_errors(driver) if '404' not in e]
        if unexpected:
            raise Failure('; '.join(unexpected))
        return '%s; a missing file: %r' % (verdict[0], line)

    try:
        checks.run('a replay link plays in the viewer: status line, pause, step, speeds, back 10 s '
                   'and to the start as krolan-replay, the song in place, the verdict', seeking)
        checks.run('the viewer in the page: Enter takes over, kept as a practice out of the score '
                   'table', take_over)
        checks.run('the viewer on a phone: the status line under the picture, the buttons beside '
                   'it, a tap pauses', on_a_phone)
        checks.run('a link to a replay file beside the site plays in the viewer and verifies, '
                   'Escape stops it; a missing one says so', beside_the_site)
    finally:
        server.shutdown()
        server.server_close()
        shutil.rmtree(folder, ignore_errors=True)


def last_pass(keys_text):
    passes = [int(line.split()[0]) for line in keys_text.splitlines()
              if line.strip() and not line.lstrip().startswith('#')]
    return max(passes) if passes else 1


def determinism_check(checks, driver, base, args, shots):
    keys_text = open(args.keys).read()
    last = last_pass(keys_text)
    # Every tenth pass of the whole run from krolan-replay, to choose the moments
    # compared: the start, the stage, the boss's fight, the ending.
    native = [json.loads(line) for line in native_replay(args, range(1, last + 1, 10), last)]
    boss = [d['pass'] for d in native if 'actors' in d and
            any(a['kind'] == KIND_STAGE_BOSS for a in d['actors'])]
    stage = [d['pass'] for d in native if d.get('scene') == SCENE_STAGE]
    moments = {1, 250, 1000, last}
    if stage:
        moments.update(stage[len(stage) * k // 6] for k in range(6))
    if boss:
        moments.update([boss[0], boss[len(boss) // 2], boss[-1]])
    dump = sorted(moments)

    def same_game():
        expected = native_replay(args, dump, last)
        page = page_replay(driver, replay_url(base, keys_text, dump, last))
        if len(expected) != len(dump) + 1:
            raise Failure('krolan-replay gave %d lines' % len(expected))
        for n, p in zip(expected, page):
            if n != p:
                pass_no = json.loads(n).get('pass')
                raise Failure('pass %s differs:\n  native %s\n  page   %s' % (pass_no, n[:400], p[:400]))
        if len(page) != len(expected):
            raise Failure('the page gave %d lines, krolan-replay %d' % (len(page), len(expected)))
        # The state hook reads the same dump of the last pass in a replay.
        hooked = driver.execute_script('return window.krolanState();')
        if hooked != json.loads(expected[-2]):
            raise Failure('the state hook after the replay differs:\n  native %s\n  hook   %s' % (
                expected[-2][:400], json.dumps(hooked)[:400]))
        errors = page_errors(driver)
        if errors:
            raise Failure('; '.join(errors))
        return 'passes %s identical' % ','.join(map(str, dump))

    checks.run('the page replays the stage clear as krolan-replay does', same_game)
    if shots and boss:
        moment = boss[len(boss) // 3]
        page_replay(driver, replay_url(base, keys_text, [moment], moment))
        driver.save_screenshot(os.path.join(shots, 'boss.png'))


def site_size(site):
    total = 0
    for root, _, files in os.walk(site):
        total += sum(os.path.getsize(os.path.join(root, f)) for f in files)
    return total


def measure_rates(driver, seconds=10):
    """Steps and frames per second and main-thread busy time over `seconds`."""
    driver.execute_cdp_cmd('Performance.enable', {})

    def metrics():
        m = driver.execute_cdp_cmd('Performance.getMetrics', {})['metrics']
        return {x['name']: x['value'] for x in m}

    driver.execute_script('Module._kv_stat_reset_intervals();')
    m0, s0 = metrics(), driver.execute_script('return window.krolanStats();')
    windows = []
    last = s0
    for _ in range(seconds):
        time.sleep(1)
        s = driver.execute_script('return window.krolanStats();')
        windows.append((s['passes'] - last['passes']) * 1000.0 / (s['now'] - last['now']))
        last = s
    m1, s1 = metrics(), last
    span = (s1['now'] - s0['now']) / 1000.0
    return {
        'seconds': round(span, 2),
        'steps_per_s': round((s1['passes'] - s0['passes']) / span, 2),
        'steps_per_s_1s_min': round(min(windows), 1),
        'steps_per_s_1s_max': round(max(windows), 1),
        'frames_per_s': round((s1['flips'] - s0['flips']) / span, 2),
        'step_interval_mean_ms': s1['stepMeanUs'] / 1000.0,
        'step_interval_sd_ms': s1['stepDeviationUs'] / 1000.0,
        'step_interval_longest_ms': s1['stepLongestUs'] / 1000.0,
        'turns_per_s': round((s1['yields'] - s0['yields']) / span, 1),
        'main_thread_busy_pct': round(100.0 * (m1['TaskDuration'] - m0['TaskDuration']) / span, 1),
        'script_pct': round(100.0 * (m1['ScriptDuration'] - m0['ScriptDuration']) / span, 1),
    }


def figures(driver, base, args, out):
    result = {'download_bytes': site_size(args.site)}
    loads, reads = [], []
    for _ in range(3):
        driver.get('about:blank')
        driver.get(base)
        loads.append(wait_for('the first picture', lambda: driver.execute_script(
            'return window.krolanFirstPicture;'), 30))
        reads.append(driver.execute_script(
            'return Module.krolanStorage ? Math.round(Module.krolanStorage.readAt) : null;'))
        transferred = driver.execute_script('''
            var n = performance.getEntriesByType('navigation')[0].transferSize;
            performance.getEntriesByType('resource').forEach(function(r) { n += r.transferSize; });
            return n;''')
    result['first_picture_ms'] = [round(x) for x in loads]
    result['storage_read_ms'] = reads  # when the kept home folder had been read
    result['transferred_bytes'] = transferred
    for mode in ['timer', 'frame']:
        driver.get(base + ('?wait=frame' if mode == 'frame' else ''))
        wait_for('the opening', lambda: scene_is(driver, SCENE_OPENING), 20)
        hold_until(driver, Keys.ESCAPE, 'the title', lambda: scene_is(driver, SCENE_TITLE), 10)
        hold_until(driver, Keys.ENTER, 'the stage', lambda: scene_is(driver, SCENE_STAGE), 10)
        wait_for('the ship', lambda: ship(driver), 15)
        result['stage_wait_' + mode] = measure_rates(driver)
    with open(os.path.join(out, 'figures.json'), 'w') as f:
        json.dump(result, f, indent=2)
    print(json.dumps(result, indent=2))


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument('--site', required=True)
    parser.add_argument('--replay', required=True)
    parser.add_argument('--data', required=True)
    parser.add_argument('--keys', required=True)
    parser.add_argument('--figures', help='measure and take screenshots into this folder')
    args = parser.parse_args()
    for name in ['index.html', 'krolan-vistre.js', 'krolan-vistre.wasm', 'krolan-vistre.data']:
        if not os.path.isfile(os.path.join(args.site, name)):
            sys.exit('test_web: %s is missing from %s' % (name, args.site))
    shots = None
    if args.figures:
        shots = args.figures
        os.makedirs(shots, exist_ok=True)

    server = serve(args.site)
    base = 'http://127.0.0.1:%d/' % server.server_address[1]
    profile = tempfile.mkdtemp(prefix='krolan-web-')
    checks = Checks()
    driver = open_browser(profile)
    try:
        play_checks(checks, driver, base, shots)
        quit_check(checks, driver, base)
        offline_checks(checks, driver, args.site)
        touch_checks(checks, driver, base, shots)
        settings_checks(checks, driver, base)
        storage_fault_checks(checks, driver, args.site)
        records_checks(checks, driver, args.site, args)
        viewer_checks(checks, driver, args.site, args, shots)
        practice_checks(checks, driver, args.site, args)
        determinism_check(checks, driver, base, args, shots)
        if args.figures:
            figures(driver, base, args, args.figures)
    finally:
        driver.quit()
        server.shutdown()
        shutil.rmtree(profile, ignore_errors=True)
    print('%d passed, %d failed' % (checks.passed, checks.failed))
    return 1 if checks.failed else 0


if __name__ == '__main__':
    sys.exit(main())
