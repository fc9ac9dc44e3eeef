# Install-time half of ostrix_install_configured (OstrixHelpers.cmake): the prefix is only known
# for sure now (`cmake --install --prefix`, CPack's /usr), so the files that name installed
# paths are made here. Input: OSTRIX_TEMPLATE, OSTRIX_OUTPUT, OSTRIX_DESTINATION (relative to the
# prefix, or absolute, or starting with "<SYSCONFDIR>"), OSTRIX_REL_* (the GNUInstallDirs
# values as configured) and OSTRIX_FORWARD (NAME=VALUE pairs the template also uses).
set(prefix "${CMAKE_INSTALL_PREFIX}")
foreach(dir IN ITEMS BINDIR LIBDIR DATADIR MANDIR SYSCONFDIR)
  set(rel "${OSTRIX_REL_${dir}}")
  if(IS_ABSOLUTE "${rel}")
    set(full "${rel}")
  elseif(dir STREQUAL "SYSCONFDIR" AND rel STREQUAL "etc" AND prefix MATCHES "^/usr/?$")
    set(full "/etc") # as GNUInstallDirs does for the system prefix
  else()
    set(full "${prefix}/${rel}")
  endif()
  set(CMAKE_INSTALL_FULL_${dir} "${full}")
  set(OSTRIX_INSTALL_FULL_${dir} "${full}")
endforeach()
foreach(pair IN LISTS OSTRIX_FORWARD)
  string(FIND "${pair}" "=" at)
  string(SUBSTRING "${pair}" 0 ${at} name)
  math(EXPR at "${at} + 1")
  string(SUBSTRING "${pair}" ${at} -1 value)
  set(${name} "${value}")
endforeach()

set(destination "${OSTRIX_DESTINATION}")
string(REPLACE "<SYSCONFDIR>" "${CMAKE_INSTALL_FULL_SYSCONFDIR}" destination "${destination}")
if(NOT IS_ABSOLUTE "${destination}")
  set(destination "${prefix}/${destination}")
endif()
configure_file("${OSTRIX_TEMPLATE}" "${OSTRIX_OUTPUT}" @ONLY)
file(INSTALL DESTINATION "${destination}" TYPE FILE PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ
     FILES "${OSTRIX_OUTPUT}")
