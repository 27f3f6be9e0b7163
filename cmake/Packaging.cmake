# The Debian package, made by CPack from the install rules (make package):
# its runtime dependencies computed by dpkg-shlibdeps, the program stripped,
# every directory 0755 whatever the builder's umask.
set(MARTELO_PACKAGE_MAINTAINER "Martelo developers <martelo@example.org>" CACHE STRING
  "The Maintainer field of the Debian package")

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME martelo)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT ${MARTELO_PACKAGE_MAINTAINER})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
  OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "key-mashing race for up to 20 players on one keyboard")

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The race charts name their font; the libraries (cairo among them) come
# from dpkg-shlibdeps, added to this.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-dejavu-core")
set(CPACK_DEBIAN_COMPRESSION_TYPE xz)
# Below the synopsis (the summary above); CPack indents it and marks the
# blank line between paragraphs.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "Martelo is a party game around one keyboard. Up to 20 players each choose
a key; every press moves their runner one step along the track, and the
first to the finish wins. A table then gives everyone's place, time, speed
and pace, and a photo finish to the millisecond names each player's key.
Races follow one another with Enter, with standings by points; every race
is kept in a history file with a chart of its hits.

The game runs in a window with sound, in a terminal with the race drawn in
coloured characters, or without a screen from a script of key presses. It
is a port of a DOS game that runs the game's own code on a small emulated
PC, with its VGA screen and a Gravis UltraSound sound card.")

# The program is built with the hardening Debian gives its packages
# (dpkg-buildflags): a stack protector, checked string and memory functions,
# a read-only relocation table bound at start-up. Not under the sanitizers,
# which check the same things their own way.
if(NOT MARTELO_SANITIZE)
  # The program's own libraries are the ones made in the top directory.
  get_directory_property(program_targets DIRECTORY ${CMAKE_SOURCE_DIR} BUILDSYSTEM_TARGETS)
  foreach(target IN LISTS program_targets)
    get_target_property(type ${target} TYPE)
    if(type STREQUAL "STATIC_LIBRARY" OR type STREQUAL "EXECUTABLE")
      target_compile_options(${target} PRIVATE -fstack-protector-strong
        $<$<NOT:$<CONFIG:Debug>>:-U_FORTIFY_SOURCE -D_FORTIFY_SOURCE=2>)
    endif()
  endforeach()
  target_link_options(martelo PRIVATE -Wl,-z,relro,-z,now)
endif()

include(CPack)
