# Writes the web edition's service worker: cmake -DSITE=... -DTEMPLATE=...
# -DFILES=a,b,... -P service_worker.cmake. Its cache is named by a digest of
# the site's files, so every build that changes one is a new worker.
string(REPLACE "," ";" FILES "${FILES}")
set(digests "")
set(names "")
foreach(file IN LISTS FILES)
  file(SHA256 ${SITE}/${file} digest)
  string(APPEND digests "${file}:${digest}\n")
  list(APPEND names "\"${file}\"")
endforeach()
string(SHA256 SUITE_SITE_DIGEST "${digests}")
string(SUBSTRING ${SUITE_SITE_DIGEST} 0 16 SUITE_SITE_DIGEST)
list(JOIN names ", " SUITE_SITE_FILES)
configure_file(${TEMPLATE} ${SITE}/sw.js @ONLY)
