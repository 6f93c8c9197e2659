# What `cmake --install` lays out beside the programs (each program installs
# itself in its own folder's CMakeLists.txt): the desktop entry, the .qel
# file type, icons, AppStream metainfo, man pages, bash completion and the
# programmer's udev rule. The manual (its PDFs, its Markdown and pictures for
# the help window) is installed by tools/manual-pdf, which makes it.
if(NOT UNIX OR APPLE)
  return()
endif()

set(desktop ${PROJECT_SOURCE_DIR}/resources/desktop)
install(FILES ${desktop}/corvald.desktop DESTINATION share/applications)
install(FILES ${desktop}/corvald-qel.xml DESTINATION share/mime/packages RENAME corvald.xml)
foreach(size 16 22 24 32 48 64 128 256)
  install(FILES ${desktop}/icons/${size}x${size}/corvald.png
          DESTINATION share/icons/hicolor/${size}x${size}/apps)
endforeach()
install(FILES ${desktop}/corvald.svg DESTINATION share/icons/hicolor/scalable/apps)

set(metainfo ${CMAKE_BINARY_DIR}/share/metainfo/example.brenik.corvald.metainfo.xml)
set(HOMEPAGE ${CORVALD_HOMEPAGE})
set(VERSION ${PROJECT_VERSION})
configure_file(${desktop}/example.brenik.corvald.metainfo.xml ${metainfo} @ONLY)
install(FILES ${metainfo} DESTINATION share/metainfo)

install(FILES ${PROJECT_SOURCE_DIR}/resources/completion/corvald-cli
        DESTINATION share/bash-completion/completions)

# Man pages carry the version and go compressed, without a time stamp, so the
# package is the same on every build.
file(GLOB man_pages CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/resources/man/*.1)
set(man_outputs "")
foreach(page IN LISTS man_pages)
  get_filename_component(name ${page} NAME)
  configure_file(${page} ${CMAKE_BINARY_DIR}/man/${name} @ONLY)
  add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/man/${name}.gz
    COMMAND gzip -9 -n -f -k ${name}
    DEPENDS ${CMAKE_BINARY_DIR}/man/${name}
    WORKING_DIRECTORY ${CMAKE_BINARY_DIR}/man
    VERBATIM)
  list(APPEND man_outputs ${CMAKE_BINARY_DIR}/man/${name}.gz)
endforeach()
add_custom_target(man-pages ALL DEPENDS ${man_outputs})
install(FILES ${man_outputs} DESTINATION share/man/man1)

# udev reads /usr/lib/udev/rules.d and /etc/udev/rules.d only, so a
# /usr/local install wants -DCORVALD_UDEV_RULES_DIR=/etc/udev/rules.d.
set(CORVALD_UDEV_RULES_DIR "lib/udev/rules.d" CACHE PATH "Where the udev rule is installed")
install(FILES ${PROJECT_SOURCE_DIR}/resources/udev/60-corvald-programmer.rules
        DESTINATION ${CORVALD_UDEV_RULES_DIR})
