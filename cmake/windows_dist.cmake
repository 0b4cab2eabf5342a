# What Windows users get, in dist/ of the build folder (target velmora_dist, built with
# everything):
#   velmora.exe, velmora-report.exe,           stripped, each with a debug link to
#   velmora-windows11.exe                       its debug information beside it (.debug)
#   velmora-VERSION-ARCH.msi                    the installer (scripts/make-msi.sh)
#   velmora-VERSION-ARCH.zip                    the three programs, for those who copy
#                                               them, with LEEME.txt and the Ansible facts
#                                               script velmora.ps1
# Every file carries SOURCE_DATE_EPOCH's time, so one commit gives the same bytes.
if(CMAKE_SIZEOF_VOID_P EQUAL 8)
  set(arch x64)
else()
  set(arch x86)
endif()
find_program(WIXL wixl REQUIRED)  # msitools' wixl; make windows installs it
set(dist ${PROJECT_BINARY_DIR}/dist)
set(epoch ${VELMORA_SOURCE_DATE_EPOCH})
set(stamped ${CMAKE_COMMAND} -E env SOURCE_DATE_EPOCH=${epoch})
set(shipped "")
foreach(program velmora velmora-report velmora-windows11)
  set(exe ${dist}/${program}.exe)
  add_custom_command(OUTPUT ${exe} ${exe}.debug
    COMMAND ${CMAKE_COMMAND} -E make_directory ${dist}
    COMMAND ${stamped} ${CMAKE_OBJCOPY} --only-keep-debug $<TARGET_FILE:${program}> ${exe}.debug
    COMMAND ${stamped} ${CMAKE_STRIP} --strip-all -o ${exe} $<TARGET_FILE:${program}>
    COMMAND ${stamped} ${CMAKE_OBJCOPY} --add-gnu-debuglink=${program}.exe.debug ${program}.exe
    COMMAND touch -d @${epoch} ${exe} ${exe}.debug
    WORKING_DIRECTORY ${dist}
    DEPENDS ${program}
    COMMENT "Stripping ${program}.exe, its debug information beside it"
    VERBATIM)
  list(APPEND shipped ${exe} ${exe}.debug)
endforeach()
# The shipped files carry SOURCE_DATE_EPOCH's time, older than what was packed before
# them: the installer and the archive also follow the programs themselves and the
# sources of the extras, whose times are real, so that a rebuild repacks them.
set(programs velmora velmora-report velmora-windows11)
set(name velmora-${PROJECT_VERSION}-${arch})
add_custom_command(OUTPUT ${dist}/${name}.msi
  COMMAND ${stamped} bash ${PROJECT_SOURCE_DIR}/scripts/make-msi.sh ${arch} ${PROJECT_VERSION}
    ${dist} ${dist}/${name}.msi
  DEPENDS ${shipped} ${programs} ${PROJECT_SOURCE_DIR}/scripts/make-msi.sh ${PROJECT_SOURCE_DIR}/scripts/msi-normalise.pl
    ${PROJECT_SOURCE_DIR}/resources/windows/velmora.wxs ${PROJECT_SOURCE_DIR}/resources/windows/velmora.ico
    ${PROJECT_SOURCE_DIR}/resources/windows/velmora.ps1
  COMMENT "Building the installer ${name}.msi"
  VERBATIM)
# Beside the programs in the archive: how to use them (LEEME.txt) and the Ansible facts
# script, each with Windows' line ends and SOURCE_DATE_EPOCH's time.
set(extras "")
foreach(extra LEEME.txt velmora.ps1)
  add_custom_command(OUTPUT "${dist}/${extra}"
    COMMAND ${CMAKE_COMMAND} -E make_directory ${dist}
    COMMAND ${CMAKE_COMMAND} -E copy "${PROJECT_SOURCE_DIR}/resources/windows/${extra}" "${dist}/${extra}"
    COMMAND sed -i -e "s/@ARCHIVO@/${name}.zip/g" -e "s/\\r*$/\\r/" "${dist}/${extra}"
    COMMAND touch -d @${epoch} "${dist}/${extra}"
    DEPENDS "${PROJECT_SOURCE_DIR}/resources/windows/${extra}"
    COMMENT "Copying ${extra} for the archive"
    VERBATIM)
  list(APPEND extras "${dist}/${extra}")
endforeach()
# The archive: entries in a fixed order, dated as the files (SOURCE_DATE_EPOCH, in UTC),
# without the extra fields that would record access times or owners.
find_program(ZIP zip REQUIRED)  # make windows installs it
add_custom_command(OUTPUT ${dist}/${name}.zip
  COMMAND ${CMAKE_COMMAND} -E rm -f ${dist}/${name}.zip
  COMMAND ${CMAKE_COMMAND} -E env TZ=UTC ${ZIP} -q -X -D -9 ${dist}/${name}.zip
    velmora.exe velmora-windows11.exe velmora-report.exe LEEME.txt velmora.ps1
  WORKING_DIRECTORY ${dist}
  DEPENDS ${shipped} ${extras} ${programs} ${PROJECT_SOURCE_DIR}/resources/windows/LEEME.txt
    ${PROJECT_SOURCE_DIR}/resources/windows/velmora.ps1
  COMMENT "Packing ${name}.zip"
  VERBATIM)
add_custom_target(velmora_dist ALL DEPENDS ${shipped} ${dist}/${name}.msi ${dist}/${name}.zip)
