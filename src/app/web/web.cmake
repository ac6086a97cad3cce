# The game as WebAssembly: build/web/ambulance-crew.{js,wasm,data}; the page
# goes beside it with `node web/stage.mjs build/web` (src/app/web/CONTRACT.md).
set(ac_web_out ${CMAKE_CURRENT_SOURCE_DIR}/build/web)
set(ac_web_src ${CMAKE_CURRENT_SOURCE_DIR}/src/app/web)
set(ac_font /usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf)

add_executable(ambulance-crew ${ac_web_src}/main.cpp)
target_link_libraries(ambulance-crew PRIVATE ac_app)
ac_warnings(ambulance-crew)
set_target_properties(ambulance-crew PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${ac_web_out} SUFFIX .js)

# SDL's audio code calls these library functions; a `$` does not survive the
# shell CMake links through, so they come in a response file.
file(WRITE ${CMAKE_CURRENT_BINARY_DIR}/web-link.rsp
     "-sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=$autoResumeAudioContext,$dynCall\n")
target_link_options(ambulance-crew PRIVATE
  "@${CMAKE_CURRENT_BINARY_DIR}/web-link.rsp"
  -sENVIRONMENT=web
  -sALLOW_MEMORY_GROWTH=1
  -sINITIAL_MEMORY=64MB
  -sMAX_WEBGL_VERSION=2
  -lidbfs.js
  -sEXPORTED_FUNCTIONS=_main,_malloc,_free
  # SHELL: keeps each pair together (CMake drops repeated words otherwise).
  "SHELL:--pre-js ${ac_web_src}/pre.js"
  "SHELL:--preload-file ${CMAKE_CURRENT_SOURCE_DIR}/assets@/game/assets"
  "SHELL:--preload-file ${CMAKE_CURRENT_SOURCE_DIR}/config@/game/config"
  "SHELL:--preload-file ${ac_font}@${ac_font}"
  "SHELL:--exclude-file '*.md'")
file(GLOB_RECURSE ac_web_packed CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/assets/* ${CMAKE_CURRENT_SOURCE_DIR}/config/*)
set_property(TARGET ambulance-crew APPEND PROPERTY LINK_DEPENDS ${ac_web_src}/pre.js ${ac_web_packed})
