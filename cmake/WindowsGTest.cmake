# GoogleTest for a cross build: Debian's libraries are Linux ones, so its
# sources (/usr/src/googletest) are built for the target, without the
# project's warning flags, under the names find_package(GTest) gives.
set(CORVALD_GTEST_SOURCE_DIR /usr/src/googletest CACHE PATH "GoogleTest's sources")
get_directory_property(corvald_saved_options COMPILE_OPTIONS)
set_directory_properties(PROPERTIES COMPILE_OPTIONS "")
set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
set(BUILD_GMOCK ON CACHE BOOL "" FORCE)
add_subdirectory(${CORVALD_GTEST_SOURCE_DIR} ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)
set_directory_properties(PROPERTIES COMPILE_OPTIONS "${corvald_saved_options}")
foreach(name gtest gtest_main gmock gmock_main)
  if(NOT TARGET GTest::${name})
    add_library(GTest::${name} ALIAS ${name})
  endif()
endforeach()
