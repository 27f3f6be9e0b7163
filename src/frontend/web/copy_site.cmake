# Makes the site folder afresh from the page's files, the module (its script
# and WebAssembly) and the game's data files, and lists the data files in
# data/files.json for the page to fetch.
#
#   cmake -DDATA_DIR=... -DSITE_DIR=... -DPAGE_DIR=... -DMODULE_DIR=... -P copy_site.cmake
foreach(var DATA_DIR SITE_DIR PAGE_DIR MODULE_DIR)
  if(NOT DEFINED ${var} OR "${${var}}" STREQUAL "")
    message(FATAL_ERROR "copy_site: ${var} is not set")
  endif()
endforeach()

file(REMOVE_RECURSE "${SITE_DIR}")
file(GLOB page_files "${PAGE_DIR}/*")
file(COPY ${page_files} "${MODULE_DIR}/martelo.js" "${MODULE_DIR}/martelo.wasm" DESTINATION "${SITE_DIR}")

file(GLOB data_files RELATIVE "${DATA_DIR}" "${DATA_DIR}/*")
list(FILTER data_files EXCLUDE REGEX "\\.png$")
if(NOT data_files)
  message(FATAL_ERROR "copy_site: no data files in ${DATA_DIR} (build the native generator first)")
endif()
list(SORT data_files)
file(MAKE_DIRECTORY "${SITE_DIR}/data")
set(json "")
set(preloads "")
foreach(name IN LISTS data_files)
  file(COPY "${DATA_DIR}/${name}" DESTINATION "${SITE_DIR}/data")
  if(json STREQUAL "")
    set(json "\"${name}\"")
  else()
    string(APPEND json ", \"${name}\"")
  endif()
  string(APPEND preloads "<link rel=\"preload\" href=\"data/${name}\" as=\"fetch\" crossorigin>\n")
endforeach()
file(WRITE "${SITE_DIR}/data/files.json" "[${json}]\n")

# The page fetches the data files as it loads, not once the list has come.
file(READ "${SITE_DIR}/index.html" page)
string(REPLACE "<!-- the data files -->\n" "${preloads}" page "${page}")
file(WRITE "${SITE_DIR}/index.html" "${page}")
