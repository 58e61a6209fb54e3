# Shared build helpers.

# Warnings for every target of ours.
function(vantorel_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Wshadow=local
                         -Wno-unused-parameter)
endfunction()

# Sources of a folder and its sub-folders (new files are picked up on the next build).
function(vantorel_sources out)
  set(files)
  foreach(dir ${ARGN})
    file(GLOB_RECURSE found CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${dir}/*.cpp
         ${CMAKE_SOURCE_DIR}/${dir}/*.h)
    list(APPEND files ${found})
  endforeach()
  set(${out} ${files} PARENT_SCOPE)
endfunction()

# vantorel_test(NAME name SOURCES ... LIBS ... [GUI] [GL] [SOUND] [LABELS ...] [TIMEOUT s])
#   GUI   : runs widgets on the offscreen platform (test_main_gui)
#   GL    : runs under its own Xvfb display (implies GUI)
#   SOUND : runs with a private PulseAudio null sink
# Every test gets a fresh data folder from the test main.
set_property(GLOBAL PROPERTY VANTOREL_NEXT_DISPLAY 70)
function(vantorel_test)
  cmake_parse_arguments(T "GUI;GL;SOUND" "NAME;TIMEOUT" "SOURCES;LIBS;LABELS" ${ARGN})
  add_executable(${T_NAME} ${T_SOURCES})
  vantorel_warnings(${T_NAME})
  vantorel_track_sources(${T_NAME})
  if(T_GUI OR T_GL)
    target_link_libraries(${T_NAME} PRIVATE vantorel_test_main_gui)
  else()
    target_link_libraries(${T_NAME} PRIVATE vantorel_test_main_core)
  endif()
  target_link_libraries(${T_NAME} PRIVATE ${T_LIBS})
  set(cmd ${CMAKE_SOURCE_DIR}/tests/support/run_test)
  set(env "VANTOREL_RESOURCE_DIRS=${CMAKE_BINARY_DIR}/generated:${CMAKE_SOURCE_DIR}")
  if(T_GL)
    get_property(display GLOBAL PROPERTY VANTOREL_NEXT_DISPLAY)
    math(EXPR next "${display} + 1")
    set_property(GLOBAL PROPERTY VANTOREL_NEXT_DISPLAY ${next})
    list(APPEND cmd --display ${display})
  elseif(T_GUI)
    list(APPEND env QT_QPA_PLATFORM=offscreen)
  endif()
  if(T_SOUND)
    list(APPEND cmd --sound)
  endif()
  add_test(NAME ${T_NAME} COMMAND ${cmd} $<TARGET_FILE:${T_NAME}>)
  set_tests_properties(${T_NAME} PROPERTIES ENVIRONMENT "${env}" LABELS "${T_LABELS}")
  if(T_TIMEOUT)
    set_tests_properties(${T_NAME} PROPERTIES TIMEOUT ${T_TIMEOUT})
  else()
    set_tests_properties(${T_NAME} PROPERTIES TIMEOUT 300)
  endif()
endfunction()

# Globbed targets: when the globbed file list changes, moc must scan again. The automatic moc
# step only tracks headers it has seen before, so a changed list drops its stamp, which makes it
# run on the next build.
function(vantorel_track_sources target)
  get_target_property(files ${target} SOURCES)
  set(list_file ${CMAKE_CURRENT_BINARY_DIR}/${target}_sources.txt)
  string(REPLACE ";" "\n" text "${files}")
  set(old "")
  if(EXISTS ${list_file})
    file(READ ${list_file} old)
  endif()
  if(NOT old STREQUAL "${text}\n")
    file(WRITE ${list_file} "${text}\n")
    file(REMOVE ${CMAKE_CURRENT_BINARY_DIR}/${target}_autogen/timestamp)
  endif()
endfunction()
