# The browser build (emscripten): the third-party libraries come from
# scripts/web-deps (built once from Debian's source packages into a cache folder
# outside the clone) under the names find_package gives them on a desktop, so the
# rest of the build does not change.

set(RUNSHOT_WEB_DEPS "$ENV{RUNSHOT_WEB_DEPS}" CACHE PATH "The folder scripts/web-deps built the web libraries into")
if(NOT RUNSHOT_WEB_DEPS OR NOT EXISTS "${RUNSHOT_WEB_DEPS}/.done")
  message(STATUS "Building or finding the web libraries (scripts/web-deps)")
  execute_process(COMMAND ${CMAKE_SOURCE_DIR}/scripts/web-deps
                  OUTPUT_VARIABLE depsDir OUTPUT_STRIP_TRAILING_WHITESPACE RESULT_VARIABLE depsResult)
  if(NOT depsResult EQUAL 0 OR NOT EXISTS "${depsDir}/.done")
    message(FATAL_ERROR "The web build needs the libraries that scripts/web-deps builds, and that failed "
                        "(see its messages above). Run scripts/install-deps --web, then scripts/web-deps.")
  endif()
  set(RUNSHOT_WEB_DEPS "${depsDir}" CACHE PATH "The folder scripts/web-deps built the web libraries into" FORCE)
endif()
set(deps "${RUNSHOT_WEB_DEPS}")

# CMake knows no whole-archive linking for emscripten; its linker (wasm-ld) has it.
set(CMAKE_CXX_LINK_LIBRARY_USING_WHOLE_ARCHIVE "LINKER:--whole-archive" "<LINK_ITEM>" "LINKER:--no-whole-archive")
set(CMAKE_CXX_LINK_LIBRARY_USING_WHOLE_ARCHIVE_SUPPORTED TRUE)

# C++ exceptions are off by default under emscripten; the game uses them.
add_compile_options(-fexceptions)
# clang 14 finds the coroutine names through platform/core/Coroutines.h and notes
# where they really live; that is known and meant.
add_compile_options(-Wno-deprecated-experimental-coroutine)
add_link_options(-fexceptions)

function(runshot_web_library name)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "" "INCLUDES;LIBS")
  add_library(${name} INTERFACE IMPORTED GLOBAL)
  set_target_properties(${name} PROPERTIES INTERFACE_INCLUDE_DIRECTORIES "${arg_INCLUDES}"
                                           INTERFACE_LINK_LIBRARIES "${arg_LIBS}")
endfunction()

# nlohmann-json is header-only: the system's copy, on its own include path (the
# rest of /usr/include is not for this compiler).
file(COPY /usr/include/nlohmann DESTINATION ${CMAKE_BINARY_DIR}/web-include)
if(NOT EXISTS ${CMAKE_BINARY_DIR}/web-include/nlohmann/json.hpp)
  message(FATAL_ERROR "nlohmann/json.hpp is missing: run scripts/install-deps")
endif()
runshot_web_library(nlohmann_json::nlohmann_json INCLUDES ${CMAKE_BINARY_DIR}/web-include)
# The web build runs without threads (rs::Worker runs work at once).
runshot_web_library(Threads::Threads)
runshot_web_library(SQLite::SQLite3 INCLUDES ${deps}/include LIBS ${deps}/lib/libsqlite3.a)
runshot_web_library(PkgConfig::BULLET INCLUDES ${deps}/include/bullet LIBS ${deps}/lib/libbullet.a)
runshot_web_library(Freetype::Freetype INCLUDES ${deps}/include/freetype2 LIBS ${deps}/lib/libfreetype.a ${deps}/lib/libz.a)
runshot_web_library(SDL2::SDL2 INCLUDES ${deps}/include/SDL2 LIBS ${deps}/lib/libSDL2.a)
runshot_web_library(PkgConfig::SDL2_MIXER INCLUDES ${deps}/include/SDL2 LIBS ${deps}/lib/libSDL2_mixer.a)
runshot_web_library(PNG::PNG INCLUDES ${deps}/include LIBS ${deps}/lib/libpng16.a ${deps}/lib/libz.a)
runshot_web_library(OpenGL::GL)

# The page's data: the assets, and the CJK font cut down to the characters the game's
# texts use (docs/ARCHITECTURE.md, "The web build").
set(RUNSHOT_WEB_FONT_SOURCE /usr/share/fonts/truetype/wqy/wqy-microhei.ttc)
set(RUNSHOT_WEB_FONT_PATH /usr/share/fonts/truetype/wqy/wqy-microhei.ttc)  # where the game looks
set(RUNSHOT_WEB_SITE ${CMAKE_BINARY_DIR}/site)
find_program(RUNSHOT_PYFTSUBSET pyftsubset)
find_program(RUNSHOT_NODE node)
find_program(RUNSHOT_PYTHON python3)
foreach(tool RUNSHOT_PYFTSUBSET RUNSHOT_NODE RUNSHOT_PYTHON)
  if(NOT ${tool})
    message(FATAL_ERROR "The web build needs ${tool} (run scripts/install-deps --web)")
  endif()
endforeach()
if(NOT EXISTS ${RUNSHOT_WEB_FONT_SOURCE})
  message(FATAL_ERROR "The web build needs ${RUNSHOT_WEB_FONT_SOURCE} (run scripts/install-deps)")
endif()
