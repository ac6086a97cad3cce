# The browser build, before any target: the standard library's missing C++20
# pieces (src/compat/web), no threads, and the packed files' root.
include_directories(BEFORE SYSTEM ${CMAKE_CURRENT_SOURCE_DIR}/src/compat/web)
# No threads without special server headers: the stored keys are written on
# the game's thread (into memory; the page copies them to IndexedDB).
add_compile_definitions(AC_NO_THREADS)
# The code catches nlohmann-json's exceptions (a damaged stored file).
add_compile_options(-fexceptions)
# Its compiler finds the coroutine traits only in std::experimental (src/compat/web).
add_compile_options(-Wno-deprecated-experimental-coroutine)
add_link_options(-fexceptions)
# The assets and config are packed at /game (see web.cmake).
set(AC_DATA_ROOT /game)
set(AC_BUILD_TESTS OFF)
set(AC_BUILD_BENCH OFF)

# The browser's SDL family is built static (scripts/web-sdl): the names the
# front end links to stand for the static libraries.
if(AC_BUILD_APP)
  foreach(lib SDL2 SDL2_image SDL2_ttf SDL2_mixer)
    find_package(${lib} REQUIRED)
    if(NOT TARGET ${lib}::${lib})
      add_library(${lib}::${lib} ALIAS ${lib}::${lib}-static)
    endif()
  endforeach()
endif()
