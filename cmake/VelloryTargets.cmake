# Compiler settings shared by every target of the project.
add_library(vellory_options INTERFACE)
target_compile_options(vellory_options INTERFACE -Wall -Wextra -Wpedantic -Wshadow
  -Wnon-virtual-dtor -Wold-style-cast -Wcast-align -Woverloaded-virtual
  -Wimplicit-fallthrough)
if(VELLORY_WERROR)
  target_compile_options(vellory_options INTERFACE -Werror)
endif()
if(VELLORY_SANITIZE)
  target_compile_options(vellory_options INTERFACE -fsanitize=${VELLORY_SANITIZE} -fno-omit-frame-pointer)
  target_link_options(vellory_options INTERFACE -fsanitize=${VELLORY_SANITIZE})
  # clang 14 cannot emit the function-type check into coroutines split in parts ("Cannot
  # represent a difference across sections"); the other undefined-behaviour checks stay.
  if(CMAKE_CXX_COMPILER_ID STREQUAL "Clang" AND VELLORY_SANITIZE MATCHES "undefined")
    target_compile_options(vellory_options INTERFACE -fno-sanitize=function)
  endif()
endif()
target_include_directories(vellory_options INTERFACE ${PROJECT_SOURCE_DIR} ${GLM_INCLUDE_DIR})
target_compile_definitions(vellory_options INTERFACE GLM_FORCE_CXX17 GLM_ENABLE_EXPERIMENTAL)

# vellory_library(NAME SOURCES... DEPS...): one library per folder; DEPS is the ladder.
function(vellory_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  if(NOT ARG_SOURCES)
    # A folder whose sources are still to come builds as an empty library.
    set(empty ${CMAKE_CURRENT_BINARY_DIR}/${name}_empty.cpp)
    file(WRITE ${empty} "")
    set(ARG_SOURCES ${empty})
  endif()
  add_library(${name} STATIC ${ARG_SOURCES})
  target_link_libraries(${name} PUBLIC vellory_options ${ARG_DEPS})
  vellory_ladder_target(${name})
endfunction()

# vellory_ladder_target(NAME): records the target and its folder for the ladder test, which
# checks its links against docs/architecture.md.
function(vellory_ladder_target name)
  file(RELATIVE_PATH folder ${PROJECT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR})
  set_property(GLOBAL APPEND PROPERTY VELLORY_LADDER_TARGETS "${folder}=${name}")
endfunction()

# vellory_test(NAME SOURCES... DEPS...): a GoogleTest executable registered with CTest.
function(vellory_test name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE vellory_options ${ARG_DEPS} GTest::gmock GTest::gtest GTest::gtest_main)
  target_compile_definitions(${name} PRIVATE
    VELLORY_TEST_DATA_DIR="${PROJECT_SOURCE_DIR}/tests/data"
    VELLORY_RESOURCE_DIR="${VELLORY_RESOURCE_DIR}")
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60
    PROPERTIES ENVIRONMENT "SDL_VIDEODRIVER=offscreen")
endfunction()
include(GoogleTest OPTIONAL)
