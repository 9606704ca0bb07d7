# The browser build: WebAssembly and WebGL 2 through Emscripten, configured by
# scripts/build-web.sh with the libraries it builds into its cache (TUKO_WEB_PREFIX).
set(TUKO_WEB_PREFIX "" CACHE PATH "Where scripts/build-web.sh installed the WebAssembly libraries")
if(NOT TUKO_WEB_PREFIX OR NOT EXISTS "${TUKO_WEB_PREFIX}/lib/libSDL2.a")
  message(FATAL_ERROR "The browser build is made by scripts/build-web.sh (TUKO_WEB_PREFIX names its libraries)")
endif()
list(APPEND CMAKE_FIND_ROOT_PATH "${TUKO_WEB_PREFIX}")
list(APPEND CMAKE_PREFIX_PATH "${TUKO_WEB_PREFIX}")
# Ours, not the toolchain's stand-in that asks for its downloaded port.
set(SDL2_DIR "${TUKO_WEB_PREFIX}/lib/cmake/SDL2" CACHE PATH "" FORCE)
set(ENV{PKG_CONFIG_LIBDIR} "${TUKO_WEB_PREFIX}/lib/pkgconfig")
set(ENV{PKG_CONFIG_PATH} "")

# Its libc++ (13) has coroutines only as std::experimental (see engine/core/StdShims.h); a
# coroutine hands over to the next with a tail call.
add_compile_options(-Wno-deprecated-experimental-coroutine -mtail-call)
add_link_options(-mtail-call)
# The floating-point from_chars / to_chars it lacks, for every file that uses them.
add_compile_options("$<$<COMPILE_LANGUAGE:CXX>:SHELL:-include ${PROJECT_SOURCE_DIR}/src/engine/core/StdShims.h>")

# The page has no font folders: the game's two faces are packed in from Debian's DejaVu.
set(TUKO_WEB_FONTS /usr/share/fonts/truetype/dejavu)

# Called once every target exists: turns the game into the page's tuko.js, tuko.wasm and
# tuko.data, next to the page shell.
function(tuko_web_package)
  set(web ${PROJECT_SOURCE_DIR}/web)
  file(GLOB_RECURSE data_files CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/data/*)
  set_target_properties(tuko PROPERTIES
    SUFFIX ".js"
    RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}
    LINK_DEPENDS "${web}/storage.js;${data_files}")
  # SDL's audio calls two runtime helpers by name; a response file keeps their '$' away from
  # CMake's and the shell's quoting.
  file(WRITE ${CMAKE_BINARY_DIR}/web-audio.rsp "-sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=['$autoResumeAudioContext','$dynCall']\n")
  target_link_options(tuko PRIVATE
    -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2
    -sALLOW_MEMORY_GROWTH=1
    "@${CMAKE_BINARY_DIR}/web-audio.rsp"
    "-sEXPORTED_RUNTIME_METHODS=['FS','addRunDependency','removeRunDependency']"
    -lidbfs.js
    "SHELL:--pre-js ${web}/storage.js"
    # SHELL: keeps each flag with its file (CMake would fold repeated flags into one). The data
    # sits where the build reads it from, as on the desktop (tuko-cli under node reads it there).
    "SHELL:--preload-file ${PROJECT_SOURCE_DIR}/data@${PROJECT_SOURCE_DIR}/data"
    "SHELL:--preload-file ${TUKO_WEB_FONTS}/DejaVuSans.ttf@/fonts/DejaVuSans.ttf"
    "SHELL:--preload-file ${TUKO_WEB_FONTS}/DejaVuSans-Bold.ttf@/fonts/DejaVuSans-Bold.ttf")
  configure_file(${web}/index.html ${CMAKE_BINARY_DIR}/index.html COPYONLY)

  # C++ exceptions are caught only where the code catches them: the data loader reports a
  # mistake in a data file through toml++'s, the tools their usage errors. Everywhere else they
  # stay uncaught, which the page's frame loop relies on (engine/runtime/FrameRun.cpp): the
  # throw that hands the loop to the page must pass the game's frames without unwinding them.
  target_compile_options(tuko_data PRIVATE -fexceptions)
  target_compile_options(tuko_tools PRIVATE -fexceptions)
  target_compile_options(tuko-cli PRIVATE -fexceptions)
  target_link_options(tuko PRIVATE -fexceptions)

  # tuko-cli runs under node with the real file system, like the native tool; tools/tuko-cli
  # starts it, so scripts can call either build the same way.
  target_link_options(tuko-cli PRIVATE -fexceptions -sNODERAWFS=1 -sALLOW_MEMORY_GROWTH=1 -sEXIT_RUNTIME=1)
  file(GENERATE OUTPUT ${CMAKE_BINARY_DIR}/tools/tuko-cli
    CONTENT "#!/bin/sh\nexec node --no-experimental-fetch \"$(dirname \"$0\")/tuko-cli.js\" \"$@\"\n"
    FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
endfunction()
