# One static library per layer. Sources are found by glob so that a new file
# in a layer's folder needs no edit here; the layer's own CMakeLists names
# what it links, which is what keeps the layering honest.
set(BRINDLE_WARNINGS -Wall -Wextra -Wpedantic -Werror -Wno-missing-field-initializers)

function(brindle_layer name dir)
  cmake_parse_arguments(L "" "" "PUBLIC;PRIVATE" ${ARGN})
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${dir}/*.cpp)
  file(GLOB_RECURSE hdrs CONFIGURE_DEPENDS ${dir}/*.h)
  if(NOT srcs)
    # A layer that has no code yet still exists, so that others can link it.
    set(stub ${CMAKE_CURRENT_BINARY_DIR}/${name}_empty.cpp)
    file(WRITE ${stub} "")
    set(srcs ${stub})
  endif()
  add_library(${name} STATIC ${srcs})
  # The headers are the layer's public face: a program that links the layer,
  # here or from an installed copy, includes them as "layer/folder/Name.h".
  target_sources(${name} PUBLIC FILE_SET HEADERS BASE_DIRS ${PROJECT_SOURCE_DIR}/src FILES ${hdrs})
  target_compile_features(${name} PUBLIC cxx_std_20)
  target_compile_options(${name} PRIVATE ${BRINDLE_WARNINGS})
  target_link_libraries(${name} PUBLIC ${L_PUBLIC} PRIVATE ${L_PRIVATE})
  add_library(Brindlemoor::${name} ALIAS ${name})
endfunction()

# Every header of the given layers compiles on its own, with the warnings a
# host program is likely to turn on (missing field initializers among them,
# which the layers' own code leaves off). One generated source per header,
# built with the rest, so that a header that leans on an include it lacks
# fails the build.
function(brindle_header_check name)
  set(srcs "")
  foreach(layer ${ARGN})
    get_target_property(hdrs ${layer} HEADER_SET)
    foreach(hdr ${hdrs})
      file(RELATIVE_PATH rel ${PROJECT_SOURCE_DIR}/src ${hdr})
      set(src ${CMAKE_CURRENT_BINARY_DIR}/${name}/${rel}.cpp)
      file(CONFIGURE OUTPUT ${src} CONTENT "#include \"${rel}\"\n")
      list(APPEND srcs ${src})
    endforeach()
  endforeach()
  add_library(${name} OBJECT ${srcs})
  target_compile_options(${name} PRIVATE -Wall -Wextra -Wpedantic -Werror)
  target_link_libraries(${name} PRIVATE ${ARGN})
endfunction()

# A program built from one folder of tools/ or from a single file.
function(brindle_program name)
  cmake_parse_arguments(P "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${P_SOURCES})
  target_compile_options(${name} PRIVATE ${BRINDLE_WARNINGS})
  target_link_libraries(${name} PRIVATE ${P_LIBS})
endfunction()

# Tests of one layer: every .cpp under tests/<dir> joins one binary. ONLY
# takes just the given files or folders instead; EXCLUDE leaves some out.
function(brindle_tests name dir)
  cmake_parse_arguments(T "" "" "LIBS;ONLY;EXCLUDE" ${ARGN})
  if(T_ONLY)
    set(srcs "")
    foreach(item ${T_ONLY})
      if(IS_DIRECTORY ${PROJECT_SOURCE_DIR}/tests/${item})
        file(GLOB_RECURSE more CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/tests/${item}/*.cpp)
      else()
        set(more ${PROJECT_SOURCE_DIR}/tests/${item})
      endif()
      list(APPEND srcs ${more})
    endforeach()
  else()
    file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/tests/${dir}/*.cpp)
  endif()
  foreach(item ${T_EXCLUDE})
    list(FILTER srcs EXCLUDE REGEX "/tests/${item}")
  endforeach()
  if(NOT srcs)
    return()
  endif()
  add_executable(${name} ${srcs})
  target_compile_options(${name} PRIVATE ${BRINDLE_WARNINGS})
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/tests)
  target_link_libraries(${name} PRIVATE ${T_LIBS} GTest::gtest GTest::gmock GTest::gtest_main)
  # The test presets set the display and audio drivers for every test.
  gtest_discover_tests(${name} WORKING_DIRECTORY ${PROJECT_SOURCE_DIR} DISCOVERY_TIMEOUT 60)
endfunction()
