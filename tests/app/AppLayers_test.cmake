# cmake -DCHECK=<CheckAppLayers.cmake> -DWORK=<scratch folder> -P AppLayers_test.cmake
#
# The include check that every app library runs before it compiles: each
# case lays a small app/ tree, runs the check on one folder and compares the
# outcome (and, for a refusal, the line that names the file).

# case(<name> <folder> <uses> <expected: ok|refused> <file> <include> [<file> <include>]...)
# With LAYERS set, app/core gets those subfolders (each with a Here.h) and the
# check orders them.
function(check_case name folder uses expected)
  set(app ${WORK}/${name}/app)
  file(REMOVE_RECURSE ${WORK}/${name})
  foreach(d core masterdata trade production reports messaging)
    file(WRITE ${app}/${d}/${d}/Here.h "#pragma once\n")
  endforeach()
  foreach(d IN LISTS LAYERS)
    file(WRITE ${app}/core/${d}/Here.h "#pragma once\n")
  endforeach()
  set(pairs ${ARGN})
  set(first_file "")
  while(pairs)
    list(POP_FRONT pairs f inc)
    file(APPEND ${app}/${f} "#include \"${inc}\"\n")
    if(NOT first_file)
      set(first_file ${f})
    endif()
  endwhile()
  execute_process(
    COMMAND ${CMAKE_COMMAND} -DAPP=${app} -DFOLDER=${folder} "-DUSES=${uses}" "-DLAYERS=${LAYERS}" -P ${CHECK}
    RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
  if(expected STREQUAL "ok" AND NOT rc EQUAL 0)
    message(SEND_ERROR "${name}: refused, expected to pass:\n${out}")
  elseif(expected STREQUAL "refused")
    if(rc EQUAL 0)
      message(SEND_ERROR "${name}: passed, expected to be refused")
    elseif(NOT out MATCHES "app/${first_file} includes app/")
      message(SEND_ERROR "${name}: refused without naming app/${first_file}:\n${out}")
    endif()
  endif()
endfunction()

check_case(masterdata_includes_trade masterdata "core" refused
  masterdata/Tfrm_Goods.cpp "app/trade/trade/Here.h")
check_case(masterdata_includes_trade_relatively masterdata "core" refused
  masterdata/Tfrm_Goods.cpp "../trade/trade/Here.h")
check_case(masterdata_header_includes_trade masterdata "core" refused
  masterdata/Tfrm_Goods.h "app/trade/trade/Here.h")
check_case(masterdata_includes_core_and_itself masterdata "core" ok
  masterdata/Tfrm_Goods.cpp "app/core/core/Here.h"
  masterdata/Tfrm_Goods.cpp "app/masterdata/masterdata/Here.h"
  masterdata/Tfrm_Goods.cpp "platform/db/DataSet.h")
check_case(trade_includes_masterdata_and_core trade "masterdata;core" ok
  trade/Tfrm_SaleCH.cpp "app/masterdata/masterdata/Here.h"
  trade/Tfrm_SaleCH.cpp "app/core/core/Here.h")
check_case(production_includes_trade production "masterdata;core" refused
  production/Tfrm_Process.cpp "app/trade/trade/Here.h")
check_case(reports_includes_a_bill_window reports "core" refused
  reports/Tfrm_SaleReport.cpp "app/trade/trade/Here.h")
check_case(reports_includes_core reports "core" ok
  reports/Tfrm_SaleReport.cpp "app/core/core/Here.h")
check_case(messaging_includes_masterdata messaging "core" refused
  messaging/Tfrm_Sms.cpp "app/masterdata/masterdata/Here.h")
check_case(core_includes_messaging core "" refused
  core/core/Tfrm_XD0001.cpp "app/messaging/messaging/Here.h")

# Inside core: a subfolder includes only itself and the ones below it.
set(LAYERS kit datamodule bases mainwindow)
check_case(core_bases_includes_mainwindow core "" refused
  core/bases/Tfrm_MasterDetail2.cpp "app/core/mainwindow/Here.h")
check_case(core_kit_includes_datamodule_relatively core "" refused
  core/kit/AppContext.cpp "../datamodule/Here.h")
check_case(core_datamodule_header_includes_bases core "" refused
  core/datamodule/Tfrm_Base0003.h "app/core/bases/Here.h")
check_case(core_bases_includes_an_unlisted_folder core "" refused
  core/bases/Tfrm_Baseabc.cpp "app/core/core/Here.h")
check_case(core_mainwindow_includes_what_is_below core "" ok
  core/mainwindow/Tfrm_XD0001.cpp "app/core/bases/Here.h"
  core/mainwindow/Tfrm_XD0001.cpp "../kit/Here.h"
  core/mainwindow/Tfrm_XD0001.cpp "app/core/mainwindow/Here.h"
  core/bases/Tfrm_Baseabc.cpp "app/core/datamodule/Here.h")
check_case(core_unlisted_folder_is_not_ordered core "" ok
  core/core/Here.h "app/core/mainwindow/Here.h")
unset(LAYERS)
