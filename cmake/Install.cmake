# Installing Martelo as a game: the program in games/, its data in
# share/martelo (the program looks there, beside itself, so any prefix and
# any DESTDIR work), the desktop's menu entry and icons, the manual page and
# the documentation. Everything here is made at build time.
include(GNUInstallDirs)

# Fixed relative to the prefix: the program finds its data as
# <its directory>/../share/martelo.
set(MARTELO_INSTALL_BINDIR games)
set(MARTELO_INSTALL_DATADIR share/martelo)
set(MARTELO_GENERATED_DIR ${CMAKE_BINARY_DIR}/generated)
set(MARTELO_ICON_DIR ${CMAKE_BINARY_DIR}/icons CACHE INTERNAL "The build's icon theme directory")

# The icon in every size of the hicolor theme, drawn by the generator.
set(MARTELO_ICON_SIZES 16 22 24 32 48 64 128 256)
set(icon_outputs "")
foreach(size IN LISTS MARTELO_ICON_SIZES)
  list(APPEND icon_outputs ${MARTELO_ICON_DIR}/${size}x${size}/apps/martelo.png)
endforeach()
add_custom_command(
  OUTPUT ${icon_outputs}
  COMMAND martelo-artgen --icons ${MARTELO_ICON_DIR}
  DEPENDS martelo-artgen
  COMMENT "Drawing the program's icon")
add_custom_target(martelo_icons ALL DEPENDS ${icon_outputs})

# The window shows the same icon: its 64 x 64 picture is built into the
# program, so the window has it wherever the data files are.
if(TARGET martelo_sdl)
  set(window_icon_source ${MARTELO_GENERATED_DIR}/window_icon_png.cpp)
  add_custom_command(
    OUTPUT ${window_icon_source}
    COMMAND ${CMAKE_COMMAND} -DINPUT=${MARTELO_ICON_DIR}/64x64/apps/martelo.png -DOUT=${window_icon_source}
            -DNAMESPACE=frontend::sdl -DNAME=kWindowIconPng
            -DSIZE_NAME=kWindowIconPngBytes -P ${CMAKE_SOURCE_DIR}/scripts/embed_file.cmake
    DEPENDS ${MARTELO_ICON_DIR}/64x64/apps/martelo.png ${CMAKE_SOURCE_DIR}/scripts/embed_file.cmake
    COMMENT "Embedding the window's icon")
  target_sources(martelo_sdl PRIVATE ${window_icon_source})
  # The icons are drawn once, by their own target, before the window's
  # library looks at them.
  add_dependencies(martelo_sdl martelo_icons)
endif()

# The manual page, martelo(6): the options from the program's own --help,
# the rest (key scripts, files, exit statuses, environment) from
# packaging/martelo.h2m. Compressed as Debian wants it, without a timestamp.
# The game builds and plays without help2man (make run does not ask for
# it): only this page, and so the package, stops without it.
find_program(HELP2MAN_PROGRAM help2man)
set(man_page ${MARTELO_GENERATED_DIR}/martelo.6)
if(HELP2MAN_PROGRAM)
  add_custom_command(
    OUTPUT ${man_page}.gz
    COMMAND ${HELP2MAN_PROGRAM} --no-info --section=6 --manual=Games
            "--name=key-mashing race for up to 20 players on one keyboard"
            --include=${CMAKE_SOURCE_DIR}/packaging/martelo.h2m --output=${man_page} $<TARGET_FILE:martelo>
    COMMAND ${GZIP_PROGRAM} -9nf ${man_page}
    DEPENDS martelo ${CMAKE_SOURCE_DIR}/packaging/martelo.h2m
    COMMENT "Writing the manual page martelo(6)")
else()
  add_custom_command(
    OUTPUT ${man_page}.gz
    COMMAND ${CMAKE_COMMAND} -E echo "help2man is missing: scripts/install-deps.sh package installs it"
    COMMAND ${CMAKE_COMMAND} -E false
    COMMENT "Writing the manual page martelo(6)")
endif()

# The history of changes, in Debian's format, under the name Debian gives it
# for a package made by its own authors.
file(STRINGS ${CMAKE_SOURCE_DIR}/packaging/changelog changelog_head LIMIT_COUNT 1)
if(NOT changelog_head MATCHES "^martelo \\(${PROJECT_VERSION}\\) ")
  message(FATAL_ERROR "packaging/changelog does not start with version ${PROJECT_VERSION}: ${changelog_head}")
endif()
set(changelog ${MARTELO_GENERATED_DIR}/changelog)
add_custom_command(
  OUTPUT ${changelog}.gz
  COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_SOURCE_DIR}/packaging/changelog ${changelog}
  COMMAND ${GZIP_PROGRAM} -9nf ${changelog}
  DEPENDS ${CMAKE_SOURCE_DIR}/packaging/changelog
  COMMENT "Compressing the changelog")
add_custom_target(martelo_docs ALL DEPENDS ${man_page}.gz ${changelog}.gz)

install(TARGETS martelo RUNTIME DESTINATION ${MARTELO_INSTALL_BINDIR})
# A stripped install (the package's) also drops the compiler's notes, as
# Debian's own packaging does.
install(CODE "if(CMAKE_INSTALL_DO_STRIP)
  execute_process(COMMAND \"${CMAKE_STRIP}\" --remove-section=.comment --remove-section=.note
    \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${MARTELO_INSTALL_BINDIR}/martelo\")
endif()")
install(FILES ${MARTELO_DATA_OUTPUTS} DESTINATION ${MARTELO_INSTALL_DATADIR})
install(FILES packaging/martelo.desktop DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/applications)
# The software centres' entry (AppStream): its screenshots are addresses on
# the project's site, where docs/screenshots/ is published.
set(MARTELO_APPSTREAM_ID io.github.martelo)
set(MARTELO_HOMEPAGE "https://martelo.example.org" CACHE STRING
  "The project's web site, for the AppStream entry's homepage and screenshots")
configure_file(packaging/martelo.metainfo.xml.in ${MARTELO_GENERATED_DIR}/${MARTELO_APPSTREAM_ID}.metainfo.xml @ONLY)
install(FILES ${MARTELO_GENERATED_DIR}/${MARTELO_APPSTREAM_ID}.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/metainfo)
foreach(size IN LISTS MARTELO_ICON_SIZES)
  install(FILES ${MARTELO_ICON_DIR}/${size}x${size}/apps/martelo.png
          DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/icons/hicolor/${size}x${size}/apps)
endforeach()
install(FILES ${man_page}.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
install(FILES packaging/copyright README.md ${changelog}.gz DESTINATION ${CMAKE_INSTALL_DOCDIR})
# The pages the README links to, where its links find them.
file(GLOB doc_pages ${CMAKE_SOURCE_DIR}/docs/*.md)
install(FILES ${doc_pages} DESTINATION ${CMAKE_INSTALL_DOCDIR}/docs)
