# Helpers shared by every folder's CMakeLists.txt.

# Plug-ins link with every symbol resolved, except in fuzz builds, where clang leaves the
# sanitizer runtime to the executable that loads them.
if(ARD_FUZZ)
  set(ARD_NO_UNDEFINED "")
else()
  set(ARD_NO_UNDEFINED "LINKER:--no-undefined")
endif()

# ard_add_bundle(NAME IDENTIFIER id FACTORY_UUID uuid FACTORY_FUNCTION fn HELP_BOOK name
#                EXPORTS file RESOURCES dir [BINARY_PLISTS names...])
# Makes a MODULE library placed at bundles/NAME.plugin/Contents/Linux/NAME.so with a
# generated Info.plist and the resources folder copied beside it. Info.plist, the string
# tables (*.strings) and the resources named in BINARY_PLISTS are shipped as binary
# property lists, which parse several times faster than XML. The same arguments make the header
# bundle/NAMEIdentity.h (namespace ard::bundle::NAME: kIdentifier, kFactoryUUID,
# kHelpBook) in ARD_GENERATED_DIR, which ardenta-common and the bundle include.
function(ard_add_bundle name)
  cmake_parse_arguments(B "" "IDENTIFIER;FACTORY_UUID;FACTORY_FUNCTION;HELP_BOOK;EXPORTS;RESOURCES" "BINARY_PLISTS" ${ARGN})
  set(contents ${ARD_BUNDLE_DIR}/${name}.plugin/Contents)
  add_library(${name} MODULE)
  set_target_properties(${name} PROPERTIES
    PREFIX "" OUTPUT_NAME ${name}
    LIBRARY_OUTPUT_DIRECTORY ${contents}/Linux
    C_VISIBILITY_PRESET hidden CXX_VISIBILITY_PRESET hidden VISIBILITY_INLINES_HIDDEN ON)
  target_link_options(${name} PRIVATE "LINKER:--version-script=${B_EXPORTS}" ${ARD_NO_UNDEFINED})
  set_property(TARGET ${name} APPEND PROPERTY LINK_DEPENDS ${B_EXPORTS})
  target_link_libraries(${name} PRIVATE ardenta-common ardenta-platform)
  set(BUNDLE_NAME ${name})
  set(BUNDLE_IDENTIFIER ${B_IDENTIFIER})
  set(BUNDLE_FACTORY_UUID ${B_FACTORY_UUID})
  set(BUNDLE_FACTORY_FUNCTION ${B_FACTORY_FUNCTION})
  set(BUNDLE_HELP_BOOK ${B_HELP_BOOK})
  set(BUNDLE_VERSION ${PROJECT_VERSION})
  configure_file(${CMAKE_SOURCE_DIR}/cmake/Info.plist.in ${contents}/Info.plist @ONLY)
  configure_file(${CMAKE_SOURCE_DIR}/cmake/BundleIdentity.h.in ${ARD_GENERATED_DIR}/bundle/${name}Identity.h @ONLY)
  if(EXISTS ${B_RESOURCES})
    file(GLOB_RECURSE string_tables CONFIGURE_DEPENDS RELATIVE ${B_RESOURCES} ${B_RESOURCES}/*.strings)
    set(binary_commands COMMAND plistc "${contents}/Info.plist" "${contents}/Info.plist")
    foreach(plist ${B_BINARY_PLISTS} ${string_tables})
      list(APPEND binary_commands COMMAND plistc "${contents}/Resources/${plist}" "${contents}/Resources/${plist}")
    endforeach()
    add_custom_target(${name}-resources ALL
      COMMAND ${CMAKE_COMMAND} -E copy_directory ${B_RESOURCES} ${contents}/Resources
      ${binary_commands}
      COMMENT "Copying ${name} resources")
    add_dependencies(${name}-resources plistc)
    add_dependencies(${name} ${name}-resources)
  endif()
  set_property(GLOBAL APPEND PROPERTY ARD_BUNDLES ${name})
endfunction()

# ard_add_test(NAME SOURCES... [LIBS libs...])
function(ard_add_test name)
  cmake_parse_arguments(T "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${T_SOURCES} ${T_UNPARSED_ARGUMENTS})
  target_link_libraries(${name} PRIVATE GTest::gtest GTest::gtest_main GTest::gmock ${T_LIBS})
  target_compile_definitions(${name} PRIVATE
    ARD_SOURCE_DIR="${CMAKE_SOURCE_DIR}" ARD_BINARY_DIR="${CMAKE_BINARY_DIR}" ARD_BUNDLE_DIR="${ARD_BUNDLE_DIR}")
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 PROPERTIES ENVIRONMENT "ARD_BUNDLE_DIR=${ARD_BUNDLE_DIR}")
endfunction()

# ard_add_fuzzer(NAME SOURCES... [LIBS libs...]) — libFuzzer target, clang only.
function(ard_add_fuzzer name)
  cmake_parse_arguments(F "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${F_SOURCES} ${F_UNPARSED_ARGUMENTS})
  target_compile_options(${name} PRIVATE -fsanitize=fuzzer,address,undefined)
  target_link_options(${name} PRIVATE -fsanitize=fuzzer,address,undefined)
  target_link_libraries(${name} PRIVATE ${F_LIBS})
endfunction()

# ard_add_benchmark(NAME SOURCES... [LIBS libs...])
function(ard_add_benchmark name)
  cmake_parse_arguments(BM "" "" "SOURCES;LIBS" ${ARGN})
  find_package(benchmark REQUIRED)
  add_executable(${name} ${BM_SOURCES} ${BM_UNPARSED_ARGUMENTS})
  target_link_libraries(${name} PRIVATE benchmark::benchmark ${BM_LIBS})
  target_compile_definitions(${name} PRIVATE ARD_SOURCE_DIR="${CMAKE_SOURCE_DIR}" ARD_BUNDLE_DIR="${ARD_BUNDLE_DIR}")
endfunction()

# ard_add_subfolders([ONLY names...]) — adds every subfolder of the current folder that has
# a CMakeLists.txt, in name order; with ONLY, just those named there.
function(ard_add_subfolders)
  cmake_parse_arguments(S "" "" "ONLY" ${ARGN})
  file(GLOB children LIST_DIRECTORIES true RELATIVE ${CMAKE_CURRENT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR}/*)
  list(SORT children)
  foreach(child ${children})
    if(S_ONLY AND NOT child IN_LIST S_ONLY)
      continue()
    endif()
    if(EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${child}/CMakeLists.txt)
      add_subdirectory(${child})
    endif()
  endforeach()
endfunction()
