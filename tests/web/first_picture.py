#!/usr/bin/python3
"""Compares the first picture of two or more builds of the site, in one
headless Chromium at the same load: each is served on its own port, visited
once (which fills the browser's caches and the service worker), then reloaded
in turns. Prints every time (ms from navigation to the first picture) and the
median of the reloads, with each site's size and the load average.

    tests/web/first_picture.py before=/tmp/old/build-web/site after=build-web/site
"""
import os
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import test_web as t  # noqa: E402

RELOADS = 7


def first_picture(driver, url):
    driver.get('about:blank')
    driver.get(url)
    return round(t.wait_for('the first picture', lambda: driver.execute_script(
        'return window.krolanFirstPicture;'), 30))


def main():
    sites = dict(a.split('=', 1) for a in sys.argv[1:])
    if not sites or any(not os.path.isfile(os.path.join(s, 'index.html')) for s in sites.values()):
        sys.exit(__doc__)
    servers = {k: t.serve(v) for k, v in sites.items()}
    urls = {k: 'http://127.0.0.1:%d/' % s.server_address[1] for k, s in servers.items()}
    profile = tempfile.mkdtemp(prefix='krolan-first-picture-')
    driver = t.open_browser(profile)
    print('load average before: %s' % open('/proc/loadavg').read().strip())
    first, reloads = {}, {k: [] for k in sites}
    try:
        for k, url in urls.items():
            first[k] = first_picture(driver, url)
            # Until the worker has kept the site, a reload would not come from it.
            t.wait_for('the site kept', lambda: driver.execute_script(
                'return window.krolanOffline !== "none";'), 30)
            time.sleep(1)
        for _ in range(RELOADS):
            for k, url in urls.items():
                reloads[k].append(first_picture(driver, url))
    finally:
        driver.quit()
        for s in servers.values():
            s.shutdown()
    for k in sites:
        ordered = sorted(reloads[k])
        print('%s: first visit %d ms, reloads %s, median %d ms, %d bytes' % (
            k, first[k], reloads[k], ordered[len(ordered) // 2], t.site_size(sites[k])))
    print('load average after: %s' % open('/proc/loadavg').read().strip())


if __name__ == '__main__':
    main()
