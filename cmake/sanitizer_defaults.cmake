# Adds the sanitizer run-time options (cmake/sanitizer_options.cpp) to every program defined in
# `dir` and below; call it once, after every subdirectory has been added. The file compiles to
# nothing without AddressSanitizer.
function(railrun_sanitizer_defaults dir)
  get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
  foreach(t IN LISTS targets)
    get_target_property(type ${t} TYPE)
    if(type STREQUAL "EXECUTABLE")
      target_sources(${t} PRIVATE ${PROJECT_SOURCE_DIR}/cmake/sanitizer_options.cpp)
    endif()
  endforeach()
  get_property(subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
  foreach(d IN LISTS subdirs)
    railrun_sanitizer_defaults(${d})
  endforeach()
endfunction()
