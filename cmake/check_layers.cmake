# Fails when a source includes a header of a subsystem it may not depend on. Run by the
# build (target check_layers) as: cmake -DROOT=<source folder> -P check_layers.cmake
#
# Which folders' headers each folder may include (a folder may always include its own):
#   smbios/           smbios/ only: the reader knows no platform code
#   probe/            smbios/
#   platform/         smbios/ (the table sources), the C++ and system headers
#   platform/forms/   platform/ but not the toolkits' folders: no report, no reader
#   platform/qt/, platform/win32/   platform/forms/, platform/windows/
#   app/, tests/      anything
if(NOT ROOT)
  message(FATAL_ERROR "check_layers: ROOT not given")
endif()

set(allowed_smbios "smbios/")
set(allowed_probe "probe/;smbios/")
set(allowed_platform "platform/;smbios/")
set(allowed_forms "platform/forms/;platform/shell_open.h")
set(allowed_toolkit "platform/forms/;platform/qt/;platform/win32/;platform/windows/")

function(check_folder folder allowed)
  file(GLOB_RECURSE sources "${ROOT}/${folder}/*.h" "${ROOT}/${folder}/*.cpp")
  foreach(source IN LISTS sources)
    file(STRINGS "${source}" includes REGEX "^[ \t]*#[ \t]*include[ \t]*\"")
    foreach(line IN LISTS includes)
      string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*\"([^\"]*)\".*" "\\1" header "${line}")
      if(NOT header MATCHES "/")
        continue()  # a header beside the source
      endif()
      set(ok FALSE)
      foreach(prefix IN LISTS allowed)
        string(FIND "${header}" "${prefix}" at)
        if(at EQUAL 0)
          set(ok TRUE)
        endif()
      endforeach()
      if(NOT ok)
        file(RELATIVE_PATH shown "${ROOT}" "${source}")
        message(SEND_ERROR "${shown} includes \"${header}\", which ${folder}/ may not depend on")
      endif()
    endforeach()
  endforeach()
endfunction()

check_folder(smbios "${allowed_smbios}")
check_folder(probe "${allowed_probe}")
# platform/ itself: every file outside the form layer's folders.
file(GLOB platform_files "${ROOT}/platform/*.h" "${ROOT}/platform/*.cpp")
foreach(sub linux windows)
  file(GLOB_RECURSE more "${ROOT}/platform/${sub}/*.h" "${ROOT}/platform/${sub}/*.cpp")
  list(APPEND platform_files ${more})
endforeach()
foreach(source IN LISTS platform_files)
  file(STRINGS "${source}" includes REGEX "^[ \t]*#[ \t]*include[ \t]*\"")
  foreach(line IN LISTS includes)
    string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*\"([^\"]*)\".*" "\\1" header "${line}")
    if(header MATCHES "/" AND NOT header MATCHES "^(platform/(linux|windows)/|platform/[^/]+$|smbios/)")
      file(RELATIVE_PATH shown "${ROOT}" "${source}")
      message(SEND_ERROR "${shown} includes \"${header}\", which platform/ may not depend on")
    endif()
  endforeach()
endforeach()
check_folder(platform/forms "${allowed_forms}")
check_folder(platform/qt "${allowed_toolkit}")
check_folder(platform/win32 "${allowed_toolkit}")
