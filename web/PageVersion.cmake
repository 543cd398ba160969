# Writes the service worker with the page's version: a hash of the files it caches, so that a
# build that changes any of them makes browsers install it anew.
#   cmake -DPAGE_DIR=... -DTEMPLATE=... -P PageVersion.cmake
set(text "")
foreach(file fieldops.js fieldops.wasm fieldops.data index.html page.js manifest.webmanifest
        192x192/apps/fieldops.png 512x512/apps/fieldops.png)
  file(SHA256 "${PAGE_DIR}/${file}" hash)
  string(APPEND text "${hash}")
endforeach()
string(SHA256 version "${text}")
string(SUBSTRING "${version}" 0 16 FIELDOPS_PAGE_VERSION)
configure_file("${TEMPLATE}" "${PAGE_DIR}/service-worker.js" @ONLY)
