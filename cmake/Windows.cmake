# The Windows build's own pieces: each program's icon and version resource,
# the Qt and MinGW runtime beside the programs (so the tests run under Wine
# as the installed program does), and the NSIS installer.

set(CORVALD_WINDOWS_RESOURCES ${PROJECT_SOURCE_DIR}/resources/windows)

# Gives target its icon and a version resource from the project version.
# A no-op elsewhere.
function(corvald_windows_resources target description)
  if(NOT WIN32)
    return()
  endif()
  set(CORVALD_RC_NAME ${target})
  set(CORVALD_RC_FILE ${target}.exe)
  set(CORVALD_RC_DESCRIPTION ${description})
  set(CORVALD_WINDOWS_ICON ${CORVALD_WINDOWS_RESOURCES}/corvald.ico)
  set(rc ${CMAKE_BINARY_DIR}/resources/${target}.rc)
  configure_file(${CORVALD_WINDOWS_RESOURCES}/version.rc.in ${rc} @ONLY)
  target_sources(${target} PRIVATE ${rc})
endfunction()

if(NOT WIN32)
  return()
endif()

# Qt's plugins and translations are found through qt.conf beside the
# programs; the host's Polish translations are the same files on Windows.
set(CORVALD_QT_TRANSLATIONS_DIR /usr/share/qt6/translations CACHE PATH "Qt's .qm files")
set(CORVALD_WINDOWS_FONTS_DIR /usr/share/fonts/truetype/dejavu CACHE PATH
  "Fonts for the offscreen platform of the tests and the CLI's reports")

set(qt_modules Core Gui Widgets SerialPort PrintSupport Network)
set(qt_plugins platforms/qwindows platforms/qoffscreen platforms/qminimal styles/qwindowsvistastyle
  imageformats/qico imageformats/qjpeg imageformats/qgif)

set(runtime_files "")
foreach(module IN LISTS qt_modules)
  list(APPEND runtime_files ${QT6_INSTALL_PREFIX}/bin/Qt6${module}.dll)
endforeach()
foreach(name libstdc++-6.dll libgcc_s_seh-1.dll libwinpthread-1.dll)
  execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=${name}
    OUTPUT_VARIABLE dll OUTPUT_STRIP_TRAILING_WHITESPACE)
  if(NOT IS_ABSOLUTE "${dll}" OR NOT EXISTS "${dll}")
    message(FATAL_ERROR "The MinGW runtime ${name} was not found")
  endif()
  list(APPEND runtime_files ${dll})
endforeach()
foreach(file IN LISTS runtime_files)
  if(NOT EXISTS ${file})
    message(FATAL_ERROR "Missing from the Windows runtime: ${file}")
  endif()
endforeach()

# Everything the runtime folder holds, as "source|destination" pairs, for the
# build tree and the installer alike.
set(CORVALD_WINDOWS_RUNTIME "")
foreach(file IN LISTS runtime_files)
  get_filename_component(name ${file} NAME)
  list(APPEND CORVALD_WINDOWS_RUNTIME "${file}|${name}")
endforeach()
foreach(plugin IN LISTS qt_plugins)
  list(APPEND CORVALD_WINDOWS_RUNTIME "${QT6_INSTALL_PREFIX}/plugins/${plugin}.dll|plugins/${plugin}.dll")
endforeach()
# Every language of Qt's own texts: a language file of the user's own
# switches Qt's dialogs to its language too.
file(GLOB qt_translations ${CORVALD_QT_TRANSLATIONS_DIR}/qtbase_*.qm)
list(FIND qt_translations ${CORVALD_QT_TRANSLATIONS_DIR}/qtbase_pl.qm polish)
if(polish LESS 0)
  message(FATAL_ERROR "Qt's Polish translations are missing (qt6-translations-l10n)")
endif()
foreach(file IN LISTS qt_translations)
  get_filename_component(name ${file} NAME)
  list(APPEND CORVALD_WINDOWS_RUNTIME "${file}|translations/${name}")
endforeach()
list(APPEND CORVALD_WINDOWS_RUNTIME "${CORVALD_WINDOWS_RESOURCES}/qt.conf|qt.conf")
foreach(name DejaVuSans.ttf DejaVuSans-Bold.ttf DejaVuSansMono.ttf DejaVuSansMono-Bold.ttf)
  if(NOT EXISTS ${CORVALD_WINDOWS_FONTS_DIR}/${name})
    message(FATAL_ERROR "Missing font ${CORVALD_WINDOWS_FONTS_DIR}/${name} (fonts-dejavu-core)")
  endif()
  list(APPEND CORVALD_WINDOWS_RUNTIME "${CORVALD_WINDOWS_FONTS_DIR}/${name}|fonts/${name}")
endforeach()

# The same runtime beside the built programs, for the tests.
set(copies "")
foreach(pair IN LISTS CORVALD_WINDOWS_RUNTIME)
  string(REPLACE "|" ";" pair "${pair}")
  list(GET pair 0 from)
  list(GET pair 1 to)
  set(to ${CMAKE_RUNTIME_OUTPUT_DIRECTORY}/${to})
  add_custom_command(OUTPUT ${to} COMMAND ${CMAKE_COMMAND} -E copy ${from} ${to} DEPENDS ${from} VERBATIM)
  list(APPEND copies ${to})
endforeach()
set(qt_test_dll ${CMAKE_RUNTIME_OUTPUT_DIRECTORY}/Qt6Test.dll)
add_custom_command(OUTPUT ${qt_test_dll}
  COMMAND ${CMAKE_COMMAND} -E copy ${QT6_INSTALL_PREFIX}/bin/Qt6Test.dll ${qt_test_dll} VERBATIM)
add_custom_target(windows-runtime ALL DEPENDS ${copies} ${qt_test_dll})

# The installer: build-win/package/corvald-<version>-setup.exe.
find_program(CORVALD_MAKENSIS makensis)
set(CORVALD_INSTALLER ${CMAKE_BINARY_DIR}/package/corvald-${PROJECT_VERSION}-setup.exe)
set(stage_args "")
foreach(pair IN LISTS CORVALD_WINDOWS_RUNTIME)
  string(APPEND stage_args "${pair};")
endforeach()
file(WRITE ${CMAKE_BINARY_DIR}/installer/runtime.txt "${stage_args}")
add_custom_target(installer
  COMMAND ${CMAKE_COMMAND}
    -DBIN_DIR=${CMAKE_RUNTIME_OUTPUT_DIRECTORY}
    -DSTAGE_DIR=${CMAKE_BINARY_DIR}/installer/stage
    -DRUNTIME_LIST=${CMAKE_BINARY_DIR}/installer/runtime.txt
    -DNSIS_DIR=${CMAKE_BINARY_DIR}/installer
    -DSTRIP=${CMAKE_STRIP}
    -P ${PROJECT_SOURCE_DIR}/cmake/WindowsStage.cmake
  COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/package
  COMMAND ${CORVALD_MAKENSIS} -V2 -WX
    -DVERSION=${PROJECT_VERSION}
    -DVERSION4=${PROJECT_VERSION_MAJOR}.${PROJECT_VERSION_MINOR}.${PROJECT_VERSION_PATCH}.0
    -DSTAGE=${CMAKE_BINARY_DIR}/installer/stage
    -DFILES=${CMAKE_BINARY_DIR}/installer
    -DOUTFILE=${CORVALD_INSTALLER}
    -DICON=${CORVALD_WINDOWS_RESOURCES}/corvald.ico
    ${PROJECT_SOURCE_DIR}/installer/corvald.nsi
  DEPENDS ${PROJECT_SOURCE_DIR}/installer/corvald.nsi
  COMMENT "Making the installer ${CORVALD_INSTALLER}"
  VERBATIM)
# The programs are made in their own folders, after this file.
add_dependencies(installer corvald corvald-cli drvstarter windows-runtime polish-language-file manual)
