# Writes the web edition's service worker: cmake -DSITE=... -DTEMPLATE=...
# -DSHARED=a,b,... -DNAMED_LIST=file -P service_worker.cmake. SHARED: the
# files every build has under one name (the manifest, the icons); NAMED_LIST:
# the files named by their digests, one a line. The worker carries a digest
# of the site's files, the page's among them, so that every build that
# changes one is a new worker, which keeps that build whole as it installs.
string(REPLACE "," ";" SHARED "${SHARED}")
file(STRINGS ${NAMED_LIST} named)
set(digests "")
foreach(file IN LISTS SHARED named ITEMS index.html)
  file(SHA256 ${SITE}/${file} digest)
  string(APPEND digests "${file}:${digest}\n")
endforeach()
string(SHA256 SUITE_SITE_DIGEST "${digests}")
string(SUBSTRING ${SUITE_SITE_DIGEST} 0 16 SUITE_SITE_DIGEST)
set(names "")
foreach(file IN LISTS SHARED)
  list(APPEND names "\"${file}\"")
endforeach()
list(JOIN names ", " SUITE_SHARED_FILES)
configure_file(${TEMPLATE} ${SITE}/sw.js @ONLY)
