# cmake -DAPP=<app folder> -DFOLDER=<folder> -DUSES=<folder;...> [-DSTAMP=<file>] -P CheckAppLayers.cmake
#
# Fails when a source of app/<FOLDER> includes a header of an app folder it
# may not use: only app/<FOLDER> itself and the folders in USES are allowed.
# Both "app/x/..." and relative includes ("../x/...") are checked. Writes
# STAMP when every include is allowed.
cmake_policy(SET CMP0057 NEW)
set(_folders core masterdata trade production reports messaging)
set(_allowed ${FOLDER} ${USES})
get_filename_component(_root "${APP}/.." ABSOLUTE)

file(GLOB_RECURSE _files "${APP}/${FOLDER}/*.cpp" "${APP}/${FOLDER}/*.h"
                         "${APP}/${FOLDER}/*.cc" "${APP}/${FOLDER}/*.c")
list(SORT _files)
set(_refused)
foreach(f IN LISTS _files)
  get_filename_component(_dir "${f}" DIRECTORY)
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
    endif()
  endforeach()
endforeach()

if(_refused)
  list(JOIN _allowed ", app/" _may)
  list(JOIN _refused "\n" _text)
  message(FATAL_ERROR "app/${FOLDER} may include only app/${_may}:\n${_text}")
endif()
if(STAMP)
  file(TOUCH "${STAMP}")
endif()
