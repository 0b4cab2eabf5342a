# The build's layer check catches a wrong include: a copy of the tree with one include
# added where it does not belong must fail it; the tree as it is must pass.
#   cmake -DROOT=<source folder> -DWORK=<scratch folder> -P check_layers_test.cmake
set(cases
  "smbios/uSMBIOS.cpp|\"platform/file_reader.h\""
  "smbios/dump_file.cpp|\"tables/dump_file_source.h\""
  "probe/results_report.cpp|\"platform/os_bitness.h\""
  "platform/linux/file_reader.cpp|\"probe/long_mode.h\""
  "platform/linux/file_reader.cpp|\"tables/sysfs_table_source.h\""
  "tables/dump_file_source.cpp|\"probe/long_mode.h\""
  "forms/forms.h|\"probe/line_sink.h\""
  "forms/forms_common.cpp|\"platform/shell_open.h\""
  "forms/forms_common.cpp|\"forms/qt/native_widget.h\""
  "forms/qt/controls.cpp|\"app/velmora/Unit1.h\""
  "forms/qt/controls.cpp|\"forms/win32/pictures.h\""
  "forms/win32/pictures.cpp|\"forms/qt/native_widget.h\""
  "forms/win32/pictures.cpp|\"platform/windows/text_encoding.h\""
  "app/velmora/Unit1.cpp|\"forms/qt/native_widget.h\""
  "app/report/main.cpp|\"forms/win32/native_widget.h\""
  "probe/long_mode.cpp|<smbios/uSMBIOS.h>"
  "tests/app/test_report_command.cpp|<app/report/report_command.h>")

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
  foreach(folder smbios probe platform tables forms app)
    file(COPY ${ROOT}/${folder} DESTINATION ${WORK})
  endforeach()
  get_filename_component(tests_folder ${file} DIRECTORY)
  if(file MATCHES "^tests/")
    file(COPY ${ROOT}/${file} DESTINATION ${WORK}/${tests_folder})
  endif()
  if(NOT EXISTS ${WORK}/${file})
    message(FATAL_ERROR "no ${file} to add an include to")
  endif()
  file(APPEND ${WORK}/${file} "\n#include ${header}\n")
  run_check(${WORK} rc)
  if(rc EQUAL 0)
    message(FATAL_ERROR "${file} including ${header} passed the layer check")
  endif()
  message(STATUS "caught: ${file} including ${header}")
endforeach()
file(REMOVE_RECURSE ${WORK})
