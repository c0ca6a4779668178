# The browser build's program and page (make web): lumenshot.js, .wasm and .data (the fonts) in
# LUMEN_WEB_OUT beside the page's own files, the install icons and the offline cache list.
set(LUMEN_WEB_OUT ${PROJECT_SOURCE_DIR}/build/web CACHE PATH "where the page is assembled")
set(LUMEN_ART_TOOL "" CACHE FILEPATH "the native lumenshot-art that draws the install icons")
set(page ${CMAKE_CURRENT_SOURCE_DIR}/web)

add_executable(lumenshot-web web/main.cpp web/WebHost.cpp web/FetchHttp.cpp)
target_link_libraries(lumenshot-web PRIVATE lumenshot_frontend)
lumen_warnings(lumenshot-web)
# EM_ASM's inline JavaScript names its arguments $0, $1...
target_compile_options(lumenshot-web PRIVATE -Wno-dollar-in-identifier-extension -Wno-gnu-zero-variadic-macro-arguments)
set(fonts /usr/share/fonts/truetype/dejavu)
target_link_options(lumenshot-web PRIVATE
  -sENVIRONMENT=web -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=64MB -sFETCH=1 -lidbfs.js
  "-sEXPORTED_RUNTIME_METHODS=['ccall','UTF8ToString']"
  "SHELL:--js-library ${page}/library.js"
  "SHELL:--pre-js ${page}/pre.js"
  # DejaVu cut to the catalogues' characters, where the desktop finds the whole of it; the
  # catalogues and the CJK fonts where Translations looks in the page.
  "SHELL:--preload-file ${lumen_web_fonts}/DejaVuSans.ttf@${fonts}/DejaVuSans.ttf"
  "SHELL:--preload-file ${lumen_web_fonts}/DejaVuSans-Bold.ttf@${fonts}/DejaVuSans-Bold.ttf"
  "SHELL:--preload-file ${lumen_share}/locale@/share/locale"
  "SHELL:--preload-file ${lumen_font_dir}@/share/lumenshot/fonts")
add_dependencies(lumenshot-web lumenshot-catalogues)
set_target_properties(lumenshot-web PROPERTIES OUTPUT_NAME lumenshot SUFFIX .js
  RUNTIME_OUTPUT_DIRECTORY ${LUMEN_WEB_OUT}
  # The page's own files are put in place after the link: a change to one links again.
  LINK_DEPENDS "${page}/pre.js;${page}/library.js;${page}/index.html;${page}/sw.js;${page}/manifest.webmanifest;${page}/assemble.cmake;${lumen_mo_files};${lumen_fonts}")

# The page's own files, the icons, and the service worker with this build's file list and
# fingerprint (a new build is a new cache, so a returning visitor gets it).
add_custom_command(TARGET lumenshot-web POST_BUILD
  COMMAND ${CMAKE_COMMAND} -DOUT=${LUMEN_WEB_OUT} -DPAGE=${page} -DART_TOOL=${LUMEN_ART_TOOL}
          -P ${page}/assemble.cmake
  VERBATIM)

# The daily stage's maker and prover (the stage tool's library) in a worker of the page's own,
# fetched only when a stage is made, and the digests program for Node that the daily test
# compares with the native one's.
file(GLOB web_stage_tool_sources CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/tools/stage/lib/*.cpp)
add_library(lumenshot_stagetool STATIC ${web_stage_tool_sources})
target_include_directories(lumenshot_stagetool PUBLIC ${PROJECT_SOURCE_DIR}/tools/stage)
target_link_libraries(lumenshot_stagetool PUBLIC lumenshot_headless lumenshot_lib)
lumen_warnings(lumenshot_stagetool)

add_executable(lumenshot-daily-worker web/DailyWorker.cpp)
target_link_libraries(lumenshot-daily-worker PRIVATE lumenshot_stagetool)
lumen_warnings(lumenshot-daily-worker)
target_compile_options(lumenshot-daily-worker PRIVATE -Wno-dollar-in-identifier-extension -Wno-gnu-zero-variadic-macro-arguments)
target_link_options(lumenshot-daily-worker PRIVATE -sENVIRONMENT=worker -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=64MB
  "-sEXPORTED_RUNTIME_METHODS=['ccall']" "SHELL:--pre-js ${page}/daily-worker.js")
set_target_properties(lumenshot-daily-worker PROPERTIES OUTPUT_NAME lumenshot-daily SUFFIX .js
  RUNTIME_OUTPUT_DIRECTORY ${LUMEN_WEB_OUT} LINK_DEPENDS ${page}/daily-worker.js)
# Assembled after it, so the offline cache lists it.
add_dependencies(lumenshot-web lumenshot-daily-worker)

add_executable(lumenshot-daily-digests ${PROJECT_SOURCE_DIR}/tools/daily/main.cpp)
target_link_libraries(lumenshot-daily-digests PRIVATE lumenshot_stagetool)
lumen_warnings(lumenshot-daily-digests)
target_link_options(lumenshot-daily-digests PRIVATE -sENVIRONMENT=node -sNODERAWFS=1 -sALLOW_MEMORY_GROWTH=1
  -sINITIAL_MEMORY=64MB)
set_target_properties(lumenshot-daily-digests PROPERTIES SUFFIX .js)
