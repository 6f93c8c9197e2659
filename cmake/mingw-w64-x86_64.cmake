# Cross-compiling for 64-bit Windows with Debian's MinGW-w64 (the posix
# thread model, which Qt's std::thread and std::mutex need).
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(CORVALD_MINGW_TRIPLET x86_64-w64-mingw32)

set(CMAKE_C_COMPILER ${CORVALD_MINGW_TRIPLET}-gcc-posix)
set(CMAKE_CXX_COMPILER ${CORVALD_MINGW_TRIPLET}-g++-posix)
set(CMAKE_RC_COMPILER ${CORVALD_MINGW_TRIPLET}-windres)

# Qt for Windows lives outside the tree (scripts/windows-qt); the host's own
# Qt provides moc, rcc and uic.
if(DEFINED ENV{CORVALD_WIN_QT})
  set(CORVALD_WIN_QT "$ENV{CORVALD_WIN_QT}" CACHE PATH "Qt built for Windows")
endif()
set(CMAKE_FIND_ROOT_PATH /usr/${CORVALD_MINGW_TRIPLET} ${CORVALD_WIN_QT})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
