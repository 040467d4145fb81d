# The browser build's libraries: built by tools/web-build with Emscripten
# into a prefix outside the checkout (KD_WEB_PREFIX), under the names the
# desktop build gets from pkg-config.
set(KD_WEB_PREFIX "" CACHE PATH "Prefix holding the browser build's SDL2, FreeType, HarfBuzz, libsodium, stb")
if(NOT KD_WEB_PREFIX OR NOT EXISTS ${KD_WEB_PREFIX}/lib/libSDL2.a)
  message(FATAL_ERROR "KD_WEB_PREFIX does not hold the browser libraries: build with tools/web-build")
endif()

function(kd_web_lib name)
  cmake_parse_arguments(A "" "" "LIBS;INCLUDES" ${ARGN})
  add_library(${name} INTERFACE IMPORTED GLOBAL)
  set(libs)
  foreach(l ${A_LIBS})
    list(APPEND libs ${KD_WEB_PREFIX}/lib/lib${l}.a)
  endforeach()
  set(incs)
  foreach(i ${A_INCLUDES})
    list(APPEND incs ${KD_WEB_PREFIX}/${i})
  endforeach()
  set_target_properties(${name} PROPERTIES INTERFACE_LINK_LIBRARIES "${libs}"
                                           INTERFACE_INCLUDE_DIRECTORIES "${incs}")
endfunction()

kd_web_lib(PkgConfig::SDL2 LIBS SDL2 INCLUDES include/SDL2)
kd_web_lib(PkgConfig::FONTLIBS LIBS harfbuzz freetype INCLUDES include/freetype2 include/harfbuzz)
kd_web_lib(PkgConfig::SODIUM LIBS sodium INCLUDES include)
kd_web_lib(nlohmann_json::nlohmann_json INCLUDES include)
kd_web_lib(stb LIBS stb INCLUDES include)
# The browser's fetch stands in for libcurl.
add_library(PkgConfig::CURL INTERFACE IMPORTED GLOBAL)
find_package(Threads REQUIRED)

# The page: index.html, the .js, the .wasm and the game's data in one
# preloaded package. Single-threaded, so any static server can host it.
set(KD_WEB_OUT ${CMAKE_BINARY_DIR}/page CACHE PATH "Where the page is written")
function(kd_web_page target)
  set(web ${CMAKE_SOURCE_DIR}/engine/web)
  set_target_properties(${target} PROPERTIES SUFFIX ".js" RUNTIME_OUTPUT_DIRECTORY ${KD_WEB_OUT})
  # tools/web-build stages the data (and the font cut to our texts) there.
  set(data ${CMAKE_BINARY_DIR}/page-data)
  target_link_options(${target} PRIVATE
    -sUSE_SDL=0 -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=64MB -sTOTAL_STACK=1MB
    -sFORCE_FILESYSTEM=1 -lidbfs.js -sEXIT_RUNTIME=0
    -sEXPORTED_FUNCTIONS=_main,_malloc,_free -sEXPORTED_RUNTIME_METHODS=FS
    -sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=kd_sdl_audio_needs --js-library ${web}/library.js
    --pre-js ${web}/pre.js
    --preload-file ${data}@/data)
  set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS ${web}/pre.js ${web}/library.js
                                                           ${CMAKE_BINARY_DIR}/page-data.stamp)
endfunction()
