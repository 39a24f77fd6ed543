# Helpers: one static library per folder, one test program per test file.

# ravelin_library(name folder DEPS ...): every .cpp and .mm directly in folder. A folder that does
# not exist (yet) declares no library.
function(ravelin_library name folder)
  cmake_parse_arguments(A "" "" "DEPS" ${ARGN})
  if(NOT IS_DIRECTORY ${folder})
    return()
  endif()
  file(GLOB srcs CONFIGURE_DEPENDS ${folder}/*.cpp ${folder}/*.mm)
  list(FILTER srcs EXCLUDE REGEX "/unified[^/]*$")
  if(NOT srcs)
    set(srcs ${CMAKE_SOURCE_DIR}/cmake/empty.cpp)
  endif()
  add_library(${name} STATIC ${srcs})
  target_link_libraries(${name} PUBLIC ${A_DEPS})
endfunction()

# ravelin_tests(folder LABEL label DEPS ... [DISPLAY]): each tests/<folder>/*_test.{cpp,mm} becomes
# a program; with DISPLAY it runs under a private Xvfb, otherwise its tests are listed one by one.
# Nothing is declared for a folder that does not exist (yet).
function(ravelin_tests folder)
  cmake_parse_arguments(A "DISPLAY" "LABEL" "DEPS" ${ARGN})
  if(NOT IS_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR}/${folder})
    return()
  endif()
  file(GLOB tests CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${folder}/*_test.cpp
                                    ${CMAKE_CURRENT_SOURCE_DIR}/${folder}/*_test.mm)
  file(GLOB support CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${folder}/support/*.cpp
                                      ${CMAKE_CURRENT_SOURCE_DIR}/${folder}/support/*.mm)
  set(support_lib)
  if(support)
    set(support_lib ${A_LABEL}_test_support)
    add_library(${support_lib} STATIC ${support})
    target_link_libraries(${support_lib} PUBLIC ${A_DEPS} ravelin_test_support GTest::gtest)
  endif()
  if(NOT TARGET ${A_LABEL}_tests)
    add_custom_target(${A_LABEL}_tests)
  endif()
  foreach(t IN LISTS tests)
    get_filename_component(base ${t} NAME_WE)
    set(exe ${A_LABEL}_${base})
    add_executable(${exe} ${t} ${CMAKE_SOURCE_DIR}/tests/support/main/sanitizer_defaults.cpp)
    target_link_libraries(${exe} PRIVATE ${A_DEPS} ${support_lib} ravelin_test_support GTest::gtest_main GTest::gmock Threads::Threads)
    add_dependencies(${A_LABEL}_tests ${exe})
    if(A_DISPLAY)
      add_test(NAME ${A_LABEL}.${base}
               COMMAND ${CMAKE_SOURCE_DIR}/tests/support/with-xvfb $<TARGET_FILE:${exe}>)
      set_tests_properties(${A_LABEL}.${base} PROPERTIES LABELS "${A_LABEL};display" TIMEOUT 300)
    else()
      gtest_discover_tests(${exe} TEST_PREFIX "${A_LABEL}." DISCOVERY_MODE PRE_TEST
                           DISCOVERY_TIMEOUT 60 PROPERTIES LABELS ${A_LABEL} TIMEOUT 300)
    endif()
  endforeach()
endfunction()
