# Fails when a source includes a header of a subsystem it may not depend on. Run by the
# build (target check_layers) as: cmake -DROOT=<source folder> -P check_layers.cmake
#
# Which folders' headers each folder may include, besides the C++ and system headers
# and the headers beside the source itself:
#   smbios/           smbios/: the reader knows no platform code
#   probe/            probe/, smbios/
#   platform/         platform/: the operating system's services
#   tables/           tables/, smbios/, platform/
#   windows11/        windows11/, probe/, smbios/, platform/: the rules know no platform
#                     (nothing of windows11/linux/, windows11/windows/ or a system's
#                     platform/ folder), the systems' facts are read through platform/
#   windows11/linux/  the same, never windows11/windows/ or platform/windows/
#   windows11/windows/ the same, never windows11/linux/ or platform/linux/
#   capture/          capture/, windows11/ (both systems' seams: a capture replays on
#                     either), probe/, smbios/, platform/: no table source, no window
#   forms/            forms/ itself, not its toolkits' folders: no report, no reader
#   forms/qt/         forms/ and forms/qt/, never forms/win32/ or platform/windows/
#   forms/win32/      forms/ and forms/win32/ (and platform/windows/system_library.h),
#                     never forms/qt/
#   app/              everything above, never a toolkit's folder
#   tests/            anything
# Everywhere, the project's own headers are included with quotes, never with angle
# brackets: an angle-bracket include would pass unseen by these rules.
if(NOT ROOT)
  message(FATAL_ERROR "check_layers: ROOT not given")
endif()

set(ours "smbios|probe|platform|tables|windows11|capture|forms|app|resources|tests")

# Checks every source under `folder` (only the files directly in it when `flat`).
function(check_folder folder flat allowed denied)
  if(flat)
    file(GLOB sources "${ROOT}/${folder}/*.h" "${ROOT}/${folder}/*.cpp")
  else()
    file(GLOB_RECURSE sources "${ROOT}/${folder}/*.h" "${ROOT}/${folder}/*.cpp")
  endif()
  foreach(source IN LISTS sources)
    file(RELATIVE_PATH shown "${ROOT}" "${source}")
    file(STRINGS "${source}" includes REGEX "^[ \t]*#[ \t]*include[ \t]*[<\"]")
    foreach(line IN LISTS includes)
      if(line MATCHES "^[ \t]*#[ \t]*include[ \t]*<((${ours})/[^>]*)>")
        message(SEND_ERROR "${shown} includes <${CMAKE_MATCH_1}>: the project's headers take quotes")
        continue()
      endif()
      if(NOT line MATCHES "^[ \t]*#[ \t]*include[ \t]*\"([^\"]*)\"")
        continue()  # a system header
      endif()
      set(header "${CMAKE_MATCH_1}")
      if(NOT header MATCHES "/")
        continue()  # a header beside the source
      endif()
      set(ok FALSE)
      if(allowed STREQUAL "ANY")
        set(ok TRUE)
      endif()
      foreach(prefix IN LISTS allowed)
        string(FIND "${header}" "${prefix}" at)
        if(at EQUAL 0)
          set(ok TRUE)
        endif()
      endforeach()
      foreach(prefix IN LISTS denied)
        string(FIND "${header}" "${prefix}" at)
        if(at EQUAL 0)
          set(ok FALSE)
        endif()
      endforeach()
      if(NOT ok)
        message(SEND_ERROR "${shown} includes \"${header}\", which ${folder}/ may not depend on")
      endif()
    endforeach()
  endforeach()
endfunction()

set(toolkits "forms/qt/;forms/win32/")
check_folder(smbios FALSE "smbios/" "")
check_folder(probe FALSE "probe/;smbios/" "")
check_folder(platform FALSE "platform/" "")
check_folder(tables FALSE "tables/;smbios/;platform/" "")
check_folder(windows11 TRUE "windows11/;probe/;smbios/;platform/"
  "windows11/linux/;windows11/windows/;platform/linux/;platform/windows/")
check_folder(windows11/linux FALSE "windows11/;probe/;smbios/;platform/"
  "windows11/windows/;platform/windows/")
check_folder(windows11/windows FALSE "windows11/;probe/;smbios/;platform/"
  "windows11/linux/;platform/linux/")
check_folder(capture FALSE "capture/;windows11/;probe/;smbios/;platform/"
  "platform/linux/;platform/windows/")
check_folder(forms TRUE "forms/" "${toolkits}")
check_folder(forms/qt FALSE "forms/" "forms/win32/")
# The Win32 toolkit loads the system DLLs it does not import as every Windows part does.
check_folder(forms/win32 FALSE "forms/;platform/windows/system_library.h" "forms/qt/")
check_folder(app FALSE "app/;probe/;smbios/;platform/;tables/;windows11/;capture/;forms/;resources/"
  "${toolkits}")
check_folder(tests FALSE "ANY" "")  # angle brackets only: tests may include anything
