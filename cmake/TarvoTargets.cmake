# Helpers that turn a source folder into a target. Sources are collected by
# glob, so adding a file to a folder needs no edit of a CMakeLists.txt.

# tarvo_sources(<var> <dir>...) : every .cpp/.h below the folders
function(tarvo_sources var)
  set(_all)
  foreach(dir IN LISTS ARGN)
    file(GLOB_RECURSE _found CONFIGURE_DEPENDS
      ${dir}/*.cpp ${dir}/*.c ${dir}/*.h ${dir}/*.qrc)
    list(APPEND _all ${_found})
  endforeach()
  set(${var} ${_all} PARENT_SCOPE)
endfunction()

# tarvo_track_sources(<target> <sources>...) : automoc runs again when the
# globbed source list of a target changes. Without it a header added to a
# folder after the first build is never moc'ed: with Ninja the autogen step
# only depends on the files it parsed before.
function(tarvo_track_sources target)
  set(_list ${CMAKE_CURRENT_BINARY_DIR}/${target}.sources)
  string(JOIN "\n" _text ${ARGN})
  set(_old "")
  if(EXISTS ${_list})
    file(READ ${_list} _old)
  endif()
  if(NOT _old STREQUAL _text)
    file(WRITE ${_list} "${_text}")
    # Ninja re-runs the autogen step when its output is missing.
    file(REMOVE ${CMAKE_CURRENT_BINARY_DIR}/${target}_autogen/timestamp)
  endif()
endfunction()

# tarvo_pch(<target> <qt-headers>...) : precompiled Qt headers for a target
function(tarvo_pch target)
  target_precompile_headers(${target} PRIVATE
    <vector> <string> <memory> <optional> <functional> ${ARGN})
endfunction()

# tarvo_static_library(<name> [SHARED] DIRS <dir>... LIBS <lib>... PCH <hdr>...)
# SHARED makes a library whose process-wide state (window registry, dialog
# service) the program and its libraries must hold once, not once each.
function(tarvo_static_library name)
  cmake_parse_arguments(A "SHARED" "" "DIRS;LIBS;PCH" ${ARGN})
  tarvo_sources(_src ${A_DIRS})
  if(NOT _src)
    set(_src ${CMAKE_SOURCE_DIR}/cmake/empty.cpp)
  endif()
  if(A_SHARED)
    add_library(${name} SHARED ${_src})
  else()
    add_library(${name} STATIC ${_src})
  endif()
  tarvo_track_sources(${name} ${_src})
  target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${A_LIBS})
  tarvo_pch(${name} ${A_PCH})
endfunction()

# tarvo_app_library(<folder> [USES <folder>...] [LAYERS <subfolder>...] [LIBS <lib>...])
# One folder of app/ as the object library tarvo_<folder>. An object library
# keeps every object file, so a window that registers itself by a static
# (TARVO_REGISTER_WINDOW) is never dropped by the linker. USES names the app
# folders it may include and link; a file that includes any other app folder
# fails the build (cmake/CheckAppLayers.cmake); so does a file of a subfolder
# named in LAYERS (lowest first) that includes a subfolder above its own.
# An empty folder still builds.
function(tarvo_app_library folder)
  cmake_parse_arguments(A "" "" "USES;LAYERS;LIBS" ${ARGN})
  set(name tarvo_${folder})
  set(dir ${CMAKE_CURRENT_SOURCE_DIR}/${folder})
  tarvo_sources(_src ${dir})
  if(NOT _src)
    set(_src ${CMAKE_SOURCE_DIR}/cmake/empty.cpp)
  endif()
  set(_check ${CMAKE_CURRENT_BINARY_DIR}/${name}.layers)
  add_custom_command(OUTPUT ${_check}
    COMMAND ${CMAKE_COMMAND} -DAPP=${CMAKE_CURRENT_SOURCE_DIR} -DFOLDER=${folder}
            "-DUSES=${A_USES}" "-DLAYERS=${A_LAYERS}" -DSTAMP=${_check}
            -P ${CMAKE_SOURCE_DIR}/cmake/CheckAppLayers.cmake
    DEPENDS ${_src} ${CMAKE_SOURCE_DIR}/cmake/CheckAppLayers.cmake
    COMMENT "Checking what app/${folder} includes"
    VERBATIM)
  add_library(${name} OBJECT ${_src} ${_check})
  tarvo_track_sources(${name} ${_src})
  target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR})
  foreach(u IN LISTS A_USES)
    target_link_libraries(${name} PUBLIC tarvo_${u})
  endforeach()
  target_link_libraries(${name} PUBLIC ${A_LIBS})
endfunction()
