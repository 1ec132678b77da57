# cmake -DAPP=<app folder> -DFOLDER=<folder> -DUSES=<folder;...> [-DLAYERS=<subfolder;...>]
#       [-DSTAMP=<file>] -P CheckAppLayers.cmake
#
# Fails when a source of app/<FOLDER> includes a header of an app folder it
# may not use: only app/<FOLDER> itself and the folders in USES are allowed.
# LAYERS orders the subfolders of app/<FOLDER> from the lowest up: a source
# of a listed subfolder may include its own subfolder and the ones listed
# before it, never one listed after it or one not listed. Sources of
# subfolders not listed are not held to the order. Both "app/x/..." and
# relative includes ("../x/...") are checked. Writes STAMP when every
# include is allowed.
cmake_policy(SET CMP0057 NEW)
set(_folders core masterdata trade production reports messaging)
set(_allowed ${FOLDER} ${USES})
get_filename_component(_root "${APP}/.." ABSOLUTE)

file(GLOB_RECURSE _files "${APP}/${FOLDER}/*.cpp" "${APP}/${FOLDER}/*.h"
                         "${APP}/${FOLDER}/*.cc" "${APP}/${FOLDER}/*.c")
list(SORT _files)
set(_refused)
set(_refused_inside)
foreach(f IN LISTS _files)
  get_filename_component(_dir "${f}" DIRECTORY)
  file(RELATIVE_PATH _own "${APP}/${FOLDER}" "${f}")
  set(_own_layer -1)
  if(_own MATCHES "/")
    string(REGEX REPLACE "/.*$" "" _own_sub "${_own}")
    list(FIND LAYERS "${_own_sub}" _own_layer)
  endif()
  file(STRINGS "${f}" _lines REGEX "^[ \t]*#[ \t]*include[ \t]*[\"<]")
  foreach(line IN LISTS _lines)
    string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*[\"<]([^\">]+)[\">].*$" "\\1" _inc "${line}")
    # A relative include names a file beside the source; anything else is
    # read from the source root.
    get_filename_component(_target "${_inc}" ABSOLUTE BASE_DIR "${_dir}")
    if(NOT EXISTS "${_target}")
      get_filename_component(_target "${_inc}" ABSOLUTE BASE_DIR "${_root}")
    endif()
    file(RELATIVE_PATH _rel "${APP}" "${_target}")
    if(_rel MATCHES "^\\.\\./")
      continue()
    endif()
    string(REGEX REPLACE "/.*$" "" _top "${_rel}")
    if(_top IN_LIST _folders AND NOT _top IN_LIST _allowed)
      file(RELATIVE_PATH _src "${_root}" "${f}")
      list(APPEND _refused "  ${_src} includes app/${_rel}")
    elseif(_top STREQUAL FOLDER AND _own_layer GREATER -1 AND _rel MATCHES "^[^/]+/[^/]+/")
      string(REGEX REPLACE "^[^/]+/([^/]+)/.*$" "\\1" _sub "${_rel}")
      list(FIND LAYERS "${_sub}" _layer)
      if(NOT _sub STREQUAL _own_sub AND (_layer EQUAL -1 OR _layer GREATER _own_layer))
        file(RELATIVE_PATH _src "${_root}" "${f}")
        list(APPEND _refused_inside "  ${_src} includes app/${_rel}")
      endif()
    endif()
  endforeach()
endforeach()

if(_refused)
  list(JOIN _allowed ", app/" _may)
  list(JOIN _refused "\n" _text)
  message(FATAL_ERROR "app/${FOLDER} may include only app/${_may}:\n${_text}")
endif()
if(_refused_inside)
  list(JOIN LAYERS ", " _order)
  list(JOIN _refused_inside "\n" _text)
  message(FATAL_ERROR "inside app/${FOLDER} a subfolder may include only itself and the ones below it "
                      "(from the lowest up: ${_order}):\n${_text}")
endif()
if(STAMP)
  file(TOUCH "${STAMP}")
endif()
