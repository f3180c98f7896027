# Precompiled headers: the standard library, glm and the JSON library's declarations are parsed
# once per build instead of once per file, and the test programs share one more with GoogleTest
# and the whole JSON library.
#
# Each precompiled header is made once, by a small anchor library, and reused by every target
# of its group (REUSE_FROM). GCC only takes a precompiled header when the macros it depends on
# are the same, so a group is a set of targets compiled with the same flags: the test programs
# (which all see GoogleTest's GTEST_HAS_PTHREAD) and everything else. Source files still include
# what they use: the header only saves parsing, and -DRAILRUN_PCH=OFF builds without it.

set(RAILRUN_PCH_LIBRARY_HEADERS
  <algorithm> <array> <cmath> <cstdint> <functional> <map> <memory> <optional> <set> <string>
  <string_view> <unordered_map> <utility> <variant> <vector>
  <glm/glm.hpp> <glm/gtc/quaternion.hpp> <nlohmann/json_fwd.hpp>)
set(RAILRUN_PCH_TEST_HEADERS ${RAILRUN_PCH_LIBRARY_HEADERS}
  <chrono> <filesystem> <fstream> <thread> <nlohmann/json.hpp> <gtest/gtest.h>)

function(railrun_pch_anchors)
  add_library(railrun_pch_library STATIC ${PROJECT_SOURCE_DIR}/cmake/pch_anchor.cpp)
  target_link_libraries(railrun_pch_library PRIVATE railrun_root)
  target_precompile_headers(railrun_pch_library PRIVATE ${RAILRUN_PCH_LIBRARY_HEADERS})

  add_library(railrun_pch_tests STATIC ${PROJECT_SOURCE_DIR}/cmake/pch_anchor.cpp)
  target_link_libraries(railrun_pch_tests PRIVATE railrun_root GTest::gtest)
  target_precompile_headers(railrun_pch_tests PRIVATE ${RAILRUN_PCH_TEST_HEADERS})
  # Compiled as the test sources are, or GCC would not take it.
  target_compile_options(railrun_pch_tests PRIVATE ${RAILRUN_TEST_COMPILE_OPTIONS})
endfunction()

# Whether a target links GoogleTest itself (its group is the tests').
function(_railrun_links_gtest target out)
  get_target_property(libs ${target} LINK_LIBRARIES)
  set(result OFF)
  foreach(lib IN LISTS libs)
    if(lib MATCHES "^GTest::")
      set(result ON)
    endif()
  endforeach()
  set(${out} ${result} PARENT_SCOPE)
endfunction()

# Gives every library and program defined in `dir` and below the precompiled header of its
# group; call it once, after every subdirectory has been added.
function(railrun_precompiled_headers dir)
  get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
  foreach(t IN LISTS targets)
    get_target_property(type ${t} TYPE)
    if(NOT (type STREQUAL "EXECUTABLE" OR type STREQUAL "STATIC_LIBRARY") OR t MATCHES "^railrun_pch_")
      continue()
    endif()
    set_source_files_properties(${PROJECT_SOURCE_DIR}/cmake/sanitizer_options.cpp TARGET_DIRECTORY ${t}
      PROPERTIES SKIP_PRECOMPILE_HEADERS ON)
    _railrun_links_gtest(${t} tests)
    if(tests)
      target_precompile_headers(${t} REUSE_FROM railrun_pch_tests)
    else()
      target_precompile_headers(${t} REUSE_FROM railrun_pch_library)
    endif()
  endforeach()
  get_property(subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
  foreach(d IN LISTS subdirs)
    railrun_precompiled_headers(${d})
  endforeach()
endfunction()
