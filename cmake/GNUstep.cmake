# GNUstep flags for Objective-C++ compiled by clang++ against gcc's runtime.
find_program(GNUSTEP_CONFIG gnustep-config REQUIRED)
execute_process(COMMAND ${GNUSTEP_CONFIG} --objc-flags OUTPUT_VARIABLE _gs_objc OUTPUT_STRIP_TRAILING_WHITESPACE)
execute_process(COMMAND ${GNUSTEP_CONFIG} --gui-libs OUTPUT_VARIABLE _gs_gui OUTPUT_STRIP_TRAILING_WHITESPACE)
execute_process(COMMAND ${CMAKE_C_COMPILER} -print-file-name=include OUTPUT_VARIABLE _gcc_inc OUTPUT_STRIP_TRAILING_WHITESPACE)
if(NOT EXISTS "${_gcc_inc}/objc/objc.h")
  execute_process(COMMAND gcc -print-file-name=include OUTPUT_VARIABLE _gcc_inc OUTPUT_STRIP_TRAILING_WHITESPACE)
endif()
separate_arguments(_gs_objc UNIX_COMMAND "${_gs_objc}")
separate_arguments(_gs_gui UNIX_COMMAND "${_gs_gui}")

set(GNUSTEP_OBJC_FLAGS -fobjc-runtime=gcc -fblocks)
set(GNUSTEP_INCLUDES)
foreach(f IN LISTS _gs_objc)
  if(f MATCHES "^-I(.+)$")
    if(NOT CMAKE_MATCH_1 STREQUAL ".")
      list(APPEND GNUSTEP_INCLUDES ${CMAKE_MATCH_1})
    endif()
  elseif(f MATCHES "^-(D.*|fconstant-string-class=.*|fobjc-exceptions|fexceptions|fno-strict-aliasing|pthread)$")
    list(APPEND GNUSTEP_OBJC_FLAGS ${f})
  endif()
endforeach()
list(APPEND GNUSTEP_OBJC_FLAGS -Wno-deprecated-declarations -Wno-unused-command-line-argument)

# The blocks runtime goes first: libgnustep-base has a _Block_copy of its own that leaves clang's
# stack blocks on the stack.
set(GNUSTEP_LINK -lBlocksRuntime)
foreach(f IN LISTS _gs_gui)
  if(NOT f MATCHES "^-(shared-libgcc|fexceptions)$")
    list(APPEND GNUSTEP_LINK ${f})
  endif()
endforeach()

add_library(gnustep INTERFACE)
target_compile_options(gnustep INTERFACE $<$<COMPILE_LANGUAGE:OBJCXX>:${GNUSTEP_OBJC_FLAGS}>)
target_include_directories(gnustep SYSTEM INTERFACE
  $<$<COMPILE_LANGUAGE:OBJCXX>:${CMAKE_SOURCE_DIR}/platform/include>
  $<$<COMPILE_LANGUAGE:OBJCXX>:${_gcc_inc}>
  ${GNUSTEP_INCLUDES})
target_link_libraries(gnustep INTERFACE ${GNUSTEP_LINK})
