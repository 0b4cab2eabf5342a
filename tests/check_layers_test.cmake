# The build's layer check catches a wrong include: a copy of the subsystems with one
# include added where it does not belong must fail it; the tree as it is must pass.
#   cmake -DROOT=<source folder> -DWORK=<scratch folder> -P check_layers_test.cmake
set(cases
  "smbios/uSMBIOS.cpp|platform/file_reader.h"
  "smbios/dump_file.cpp|platform/dump_file_source.h"
  "probe/results_report.cpp|platform/os_bitness.h"
  "platform/forms/forms.h|probe/line_sink.h"
  "platform/forms/forms_common.cpp|smbios/uSMBIOS.h"
  "platform/linux/file_reader.cpp|probe/long_mode.h"
  "platform/qt/forms_qt.cpp|app/velmora/Unit1.h")

function(run_check root result)
  execute_process(COMMAND ${CMAKE_COMMAND} -DROOT=${root} -P ${ROOT}/cmake/check_layers.cmake
    RESULT_VARIABLE rc OUTPUT_QUIET ERROR_QUIET)
  set(${result} ${rc} PARENT_SCOPE)
endfunction()

run_check(${ROOT} rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "the tree as it is fails the layer check")
endif()
foreach(case IN LISTS cases)
  string(REPLACE "|" ";" parts "${case}")
  list(GET parts 0 file)
  list(GET parts 1 header)
  file(REMOVE_RECURSE ${WORK})
  file(COPY ${ROOT}/smbios ${ROOT}/probe ${ROOT}/platform DESTINATION ${WORK})
  file(APPEND ${WORK}/${file} "\n#include \"${header}\"\n")
  run_check(${WORK} rc)
  if(rc EQUAL 0)
    message(FATAL_ERROR "${file} including ${header} passed the layer check")
  endif()
  message(STATUS "caught: ${file} including ${header}")
endforeach()
file(REMOVE_RECURSE ${WORK})
