# Writes the site's service worker (cmake -P, with SITE and TEMPLATE set): its
# version is a hash of every file it keeps, so a build that changes any of them
# gets a worker that replaces the cached site, and one that changes nothing
# leaves the worker as it was.
set(hashes "")
foreach(name index.html page.js krolan-vistre.js krolan-vistre.wasm krolan-vistre.data
        manifest.webmanifest icon-32.png icon-256.png favicon.ico)
  file(SHA256 "${SITE}/${name}" hash)
  string(APPEND hashes "${name} ${hash}\n")
endforeach()
string(SHA256 version "${hashes}")
string(SUBSTRING "${version}" 0 16 KROLAN_SITE_VERSION)
configure_file("${TEMPLATE}" "${SITE}/service_worker.js" @ONLY)
