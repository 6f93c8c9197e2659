# `cpack` (scripts/package) makes corvald_<version>-<release>_<arch>.deb from
# the install layout, with the Qt packages it needs found by dpkg-shlibdeps.
if(NOT UNIX OR APPLE)
  return()
endif()

set(debian ${PROJECT_SOURCE_DIR}/resources/debian)
set(CORVALD_PACKAGE_RELEASE 1)

# Debian wants the copyright and a compressed changelog in the package's doc
# folder.
set(VERSION ${PROJECT_VERSION})
configure_file(${debian}/changelog.Debian ${CMAKE_BINARY_DIR}/doc/changelog.Debian @ONLY)
add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/doc/changelog.Debian.gz
  COMMAND gzip -9 -n -f -k changelog.Debian
  DEPENDS ${CMAKE_BINARY_DIR}/doc/changelog.Debian
  WORKING_DIRECTORY ${CMAKE_BINARY_DIR}/doc
  VERBATIM)
add_custom_target(package-changelog ALL DEPENDS ${CMAKE_BINARY_DIR}/doc/changelog.Debian.gz)
install(FILES ${debian}/copyright ${CMAKE_BINARY_DIR}/doc/changelog.Debian.gz DESTINATION share/doc/corvald)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME corvald)
set(CPACK_PACKAGE_VENDOR "Brenik System")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "Brenik System <corvald@brenik.example>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "set up QEL ORV radio receivers")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_RELEASE ${CORVALD_PACKAGE_RELEASE})
set(CPACK_DEBIAN_PACKAGE_SECTION electronics)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE ${CORVALD_HOMEPAGE})
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Qt's own dialogs in Polish; the program runs without them.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-translations-l10n")
# The synopsis is the summary above; CPack indents these lines.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
  "Corvald reads a QEL ORV receiver's memory (704 remotes, four channels and
its settings) through the USB programmer, edits it as a settings sheet,
keeps it in .qel settings files, finds the archived file that matches a
receiver best and writes the sheet back. Live remote signals become an
events list and log; a virtual remote switches the receiver's channels.
.
The package holds the desktop program (Polish and English), corvald-cli
for scripts, the receiver simulator orv-sim, the manual and the udev rule
that gives the dialout group the programmer's port.")
set(CPACK_DEBIAN_PACKAGE_CONTROL_EXTRA ${debian}/postinst ${debian}/postrm)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION TRUE)
include(CPack)
