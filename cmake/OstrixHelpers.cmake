# Adds every direct child folder of DIR that holds a CMakeLists.txt, in name order, so a new
# piece of the design joins the build by existing.
function(ostrix_add_child_dirs dir)
  file(GLOB children LIST_DIRECTORIES true RELATIVE ${dir} ${dir}/*)
  list(SORT children)
  foreach(child IN LISTS children)
    if(IS_DIRECTORY ${dir}/${child} AND EXISTS ${dir}/${child}/CMakeLists.txt)
      add_subdirectory(${dir}/${child})
    endif()
  endforeach()
endfunction()

# ostrix_add_library(NAME [SHARED|STATIC] SOURCES ... LIBS ...)
# One library per folder of the design; its folder is its public include path.
function(ostrix_add_library name)
  cmake_parse_arguments(A "SHARED;STATIC" "" "SOURCES;LIBS;PRIVATE_LIBS" ${ARGN})
  set(kind STATIC)
  if(A_SHARED)
    set(kind SHARED)
  endif()
  add_library(${name} ${kind} ${A_SOURCES})
  target_include_directories(${name} PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${A_LIBS} PRIVATE ostrix_warnings ${A_PRIVATE_LIBS})
  if(kind STREQUAL "SHARED")
    # Private to the suite: no headers, no stable interface, so not in the public library folder.
    set_target_properties(${name} PROPERTIES VERSION ${PROJECT_VERSION} SOVERSION ${PROJECT_VERSION_MAJOR}
                                             INSTALL_RPATH "$ORIGIN")
    install(TARGETS ${name} LIBRARY DESTINATION ${OSTRIX_INSTALL_PRIVATE_LIBDIR} NAMELINK_SKIP)
  endif()
endfunction()

# ostrix_add_gtest(NAME [GUI] SOURCES ... LIBS ... [LABELS ...] [ENVIRONMENT ...])
# Discovery runs before the tests (not at build time), so a headless build never starts a test.
# GUI tests get a main with a QApplication, the others one with a QCoreApplication.
function(ostrix_add_gtest name)
  cmake_parse_arguments(A "GUI" "" "SOURCES;LIBS;LABELS;ENVIRONMENT" ${ARGN})
  add_executable(${name} ${A_SOURCES})
  set(test_main ostrix_test_support)
  if(A_GUI)
    set(test_main ostrix_test_support_gui)
  endif()
  target_link_libraries(${name} PRIVATE ${A_LIBS} ${test_main} GTest::gtest GTest::gmock ostrix_warnings)
  # Each property value must stay one argument: lists inside it are escaped.
  set(env "QT_QPA_PLATFORM=offscreen" ${A_ENVIRONMENT})
  string(REPLACE ";" "\\;" env "${env}")
  set(labels "unit")
  if(A_LABELS)
    set(labels "${A_LABELS}")
  endif()
  # Multi-process runs start their own servers and programs and wait on them; alone on the
  # machine they never race the unit tests for it.
  set(serial FALSE)
  if("e2e" IN_LIST labels)
    set(serial TRUE)
  endif()
  string(REPLACE ";" "\\;" labels "${labels}")
  gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 30
    PROPERTIES ENVIRONMENT "${env}" LABELS "${labels}" RUN_SERIAL "${serial}")
endfunction()

# ostrix_install_configured(TEMPLATE NAME DESTINATION)
# Installs TEMPLATE, configured at install time, as DESTINATION/NAME. The template may name
# installed places as @CMAKE_INSTALL_FULL_BINDIR@ (and LIBDIR, DATADIR, MANDIR, SYSCONFDIR):
# they follow the prefix of the install, not the one configured. Every other @VARIABLE@ gets
# its value here, as configure_file would give it. DESTINATION is relative to the prefix,
# absolute, or begins with <SYSCONFDIR> (/etc for the prefix /usr).
function(ostrix_install_configured template name destination)
  get_filename_component(template "${template}" ABSOLUTE BASE_DIR ${CMAKE_CURRENT_SOURCE_DIR})
  set(output "${CMAKE_CURRENT_BINARY_DIR}/install/${name}")
  file(READ "${template}" text)
  string(REGEX MATCHALL "@[A-Za-z_0-9]+@" used "${text}")
  list(REMOVE_DUPLICATES used)
  set(forward)
  foreach(token IN LISTS used)
    string(REGEX REPLACE "^@(.*)@$" "\\1" variable "${token}")
    if(NOT variable MATCHES "^(CMAKE|OSTRIX)_INSTALL_FULL_")
      string(REPLACE "\\" "\\\\" value "${${variable}}")
      string(REPLACE "\"" "\\\"" value "${value}")
      list(APPEND forward "${variable}=${value}")
    endif()
  endforeach()
  install(CODE "
    set(OSTRIX_TEMPLATE \"${template}\")
    set(OSTRIX_OUTPUT \"${output}\")
    set(OSTRIX_DESTINATION \"${destination}\")
    set(OSTRIX_REL_BINDIR \"${CMAKE_INSTALL_BINDIR}\")
    set(OSTRIX_REL_LIBDIR \"${CMAKE_INSTALL_LIBDIR}\")
    set(OSTRIX_REL_DATADIR \"${CMAKE_INSTALL_DATADIR}\")
    set(OSTRIX_REL_MANDIR \"${CMAKE_INSTALL_MANDIR}\")
    set(OSTRIX_REL_SYSCONFDIR \"${CMAKE_INSTALL_SYSCONFDIR}\")
    set(OSTRIX_FORWARD \"${forward}\")
    include(\"${PROJECT_SOURCE_DIR}/cmake/OstrixInstallConfigured.cmake\")
  ")
endfunction()
