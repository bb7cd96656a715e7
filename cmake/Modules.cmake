# One library per folder of engine/ and game/. Sources are globbed so that adding a
# file needs no edit here; a folder without .cpp files gives a header-only target. Paths start at
# PROJECT_SOURCE_DIR (this project's root), not CMAKE_SOURCE_DIR, so that Dunebrawl also builds as a
# subproject of another CMake tree.
function(dunebrawl_module name dir)
  cmake_parse_arguments(M "" "" "DEPS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/${dir}/*.cpp)
  if(sources)
    add_library(${name} STATIC ${sources})
    target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
    target_link_libraries(${name} PUBLIC ${M_DEPS})
  else()
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${PROJECT_SOURCE_DIR})
    target_link_libraries(${name} INTERFACE ${M_DEPS})
  endif()
endfunction()

# tests/engine/X becomes the program test_engine_X linked to engine_X (the same for game/).
function(dunebrawl_test_folder layer dir)
  get_filename_component(mod ${dir} NAME)
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${dir}/*.cpp)
  if(NOT sources)
    return()
  endif()
  set(target test_${layer}_${mod})
  add_executable(${target} ${sources})
  target_link_libraries(${target} PRIVATE ${layer}_${mod} test_support GTest::gtest GTest::gmock)
  gtest_discover_tests(${target} DISCOVERY_TIMEOUT 60 TEST_PREFIX "${layer}.${mod}."
                       WORKING_DIRECTORY ${PROJECT_SOURCE_DIR})
endfunction()
