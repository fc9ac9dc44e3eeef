# Warnings for the project's own targets; third-party headers come in as system headers.
# (-Wnull-dereference is left out: in optimised builds it flags Qt's own inline code.)
add_library(ostrix_warnings INTERFACE)
target_compile_options(ostrix_warnings INTERFACE
  -Wall -Wextra -Wpedantic -Wshadow -Wnon-virtual-dtor -Wold-style-cast -Wcast-align
  -Woverloaded-virtual -Wconversion -Wsign-conversion -Wformat=2
  -Wimplicit-fallthrough)
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  target_compile_options(ostrix_warnings INTERFACE -Wduplicated-cond -Wlogical-op)
endif()
option(OSTRIX_WERROR "Treat warnings as errors" OFF)
if(OSTRIX_WERROR)
  target_compile_options(ostrix_warnings INTERFACE -Werror)
endif()
