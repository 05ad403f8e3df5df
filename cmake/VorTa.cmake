# Shared build helpers for VorTa.
include_guard(GLOBAL)
find_package(PkgConfig REQUIRED)
find_package(Threads REQUIRED)

option(VORTA_WERROR "Turn warnings in the project's own code into errors (CI)" OFF)
set(VORTA_WARNINGS -Wall -Wextra)
if(VORTA_WERROR)
  # Only what our targets compile: the system's headers come in as -isystem and warn not at all.
  list(APPEND VORTA_WARNINGS -Werror)
endif()
if(VORTA_SANITIZE)
  # An undefined-behaviour report ends the program like an ASan report does, so it fails its test.
  # Without the dynamic-type check: the web engine's JavaScriptCore is built without type
  # information and its calls into the standard library's shared-pointer templates land in our
  # instrumented copies, which then report objects they cannot type; no suppression reaches those
  # reports (they name neither a type nor the library), and ASan still finds a freed object.
  add_compile_options(-fsanitize=address,undefined -fno-sanitize=vptr -fno-sanitize-recover=undefined
                      -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined)
endif()

# Imported targets for the system libraries, created once.
macro(vorta_pkg name)
  if(NOT TARGET PkgConfig::${name})
    pkg_check_modules(${name} REQUIRED IMPORTED_TARGET ${ARGN})
    vorta_pkg_isystem_as_includes(${name})
  endif()
endmacro()

# CMake 3.25 turns a package's "-isystem DIR" (mozjs-102 has one) into an include folder of the
# imported target only on the configure that first asks pkg-config; later configures read the
# cached flags and pass them as compile options. The command line changed, so the precompiled
# JSAPI header and every unit using it rebuilt after each new configure. They are include folders
# every time.
function(vorta_pkg_isystem_as_includes name)
  get_target_property(options PkgConfig::${name} INTERFACE_COMPILE_OPTIONS)
  if(NOT options)
    return()
  endif()
  set(kept "")
  set(dirs "")
  set(next_is_dir FALSE)
  foreach(option IN LISTS options)
    if(next_is_dir)
      list(APPEND dirs "${option}")
      set(next_is_dir FALSE)
    elseif(option STREQUAL "-isystem")
      set(next_is_dir TRUE)
    elseif(option MATCHES "^-isystem(.+)$")
      list(APPEND dirs "${CMAKE_MATCH_1}")
    else()
      list(APPEND kept "${option}")
    endif()
  endforeach()
  if(dirs)
    set_property(TARGET PkgConfig::${name} PROPERTY INTERFACE_COMPILE_OPTIONS "${kept}")
    set_property(TARGET PkgConfig::${name} APPEND PROPERTY INTERFACE_INCLUDE_DIRECTORIES "${dirs}")
  endif()
endfunction()

# Every library target compiles its folder's sources recursively, with includes from the root.
function(vorta_library name dir)
  cmake_parse_arguments(A "" "" "LIBS;PRIVATE_LIBS;EXCLUDE" ${ARGN})
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${dir}/*.cpp ${dir}/*.c)
  foreach(ex ${A_EXCLUDE})
    list(FILTER srcs EXCLUDE REGEX "${ex}")
  endforeach()
  if(srcs)
    add_library(${name} STATIC ${srcs})
    target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR})
    target_compile_options(${name} PRIVATE ${VORTA_WARNINGS})
    target_link_libraries(${name} PUBLIC ${A_LIBS} PRIVATE ${A_PRIVATE_LIBS})
    # Build time: eight sources at a time compile as one unit (batches cross folders, so
    # file-local names must differ across the whole library; a library can opt out).
    set_target_properties(${name} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE 8)
  else()
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${CMAKE_SOURCE_DIR})
    target_link_libraries(${name} INTERFACE ${A_LIBS})
  endif()
endfunction()

# A module opened on first use (os/foundation/Modules.h): a shared object in the module folder
# that takes the program's own functions from the executable that opens it, so it links only the
# outside libraries it wraps. The loader library (linked as usual) builds it and makes every
# executable that links it export the os layer's functions to it (module-exports.list), and
# nothing else: each exported symbol costs every library loaded later a lookup.
function(vorta_loadable_module name)
  cmake_parse_arguments(A "" "LOADER" "SOURCES;LIBS" ${ARGN})
  add_library(${name} MODULE ${A_SOURCES})
  target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR})
  target_compile_options(${name} PRIVATE ${VORTA_WARNINGS})
  target_link_libraries(${name} PRIVATE ${A_LIBS})
  set_target_properties(${name} PROPERTIES LIBRARY_OUTPUT_DIRECTORY ${VORTA_MODULE_DIR})
  add_dependencies(${A_LOADER} ${name})
  target_link_options(${A_LOADER} INTERFACE LINKER:--dynamic-list=${CMAKE_SOURCE_DIR}/cmake/module-exports.list)
  set_property(TARGET ${A_LOADER} APPEND PROPERTY INTERFACE_LINK_DEPENDS ${CMAKE_SOURCE_DIR}/cmake/module-exports.list)
endfunction()

# os/<module> -> target os_<module>; the list of modules is kept for the engine to link.
function(vorta_os_module module)
  vorta_library(os_${module} ${CMAKE_CURRENT_SOURCE_DIR} ${ARGN})
  set_property(GLOBAL APPEND PROPERTY VORTA_OS_MODULES os_${module})
endfunction()

set(VORTA_TEST_OUTPUT ${CMAKE_BINARY_DIR}/test-output)
# The folder of the modules opened on first use (os/foundation/Modules.h).
set(VORTA_MODULE_DIR ${CMAKE_BINARY_DIR}/modules)
set(VORTA_TEST_ENV
  EGL_PLATFORM=surfaceless
  ALSOFT_DRIVERS=null
  VORTA_SOURCE_DIR=${CMAKE_SOURCE_DIR}
  VORTA_TEST_OUTPUT=${VORTA_TEST_OUTPUT}
  # Leaks fail the sanitizer build; the suppressions (each explained in the file) cover only what
  # the runtimes themselves keep until exit. The runtime's interception of __tls_get_addr is off:
  # it guesses the bounds of a dynamic TLS block from a glibc 2.19 header, and where a block
  # begins 16 bytes past a page boundary it reads ASan's own chunk header as one, so the leak
  # checker's tracer crashed scanning nonsense (LLVM's block, which Mesa's llvmpipe allocates in
  # every test that draws, lands there in about one process of 256; see
  # tests/support/sanitizer/DynamicTlsLeakCheck.cpp). The blocks are still scanned: the leak
  # checker counts every allocation of the dynamic linker as reachable.
  ASAN_OPTIONS=detect_leaks=1:intercept_tls_get_addr=0
  UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1:suppressions=${CMAKE_SOURCE_DIR}/tests/support/ubsan.supp
  LSAN_OPTIONS=suppressions=${CMAKE_SOURCE_DIR}/tests/support/lsan.supp:print_suppressions=0
)

# Tests run as `<launcher> VAR=VALUE... program args...`; in the sanitizer build the launcher
# runs a test once more when the leak checker itself crashed at its exit.
if(VORTA_SANITIZE)
  set(VORTA_TEST_LAUNCHER sh ${CMAKE_SOURCE_DIR}/tests/support/test-launcher.sh)
else()
  set(VORTA_TEST_LAUNCHER env)
endif()

# What every test executable's own code compiles with. In the optimised build that code is not
# optimised: optimising it was more than half of a test unit's compile time, for code that runs
# once per case (the libraries under test stay optimised, and the sanitizer build compiled the
# tests unoptimised all along); line tables are all it keeps of the debug information.
# _REENTRANT is defined for all of them because SDL2's flags (and -pthread) define it for some,
# and a macro the precompiled headers read must be the same in every unit that uses them.
set(VORTA_TEST_COMPILE_OPTIONS ${VORTA_WARNINGS} -D_REENTRANT $<$<CONFIG:RelWithDebInfo>:-O0 -g1>)

# The tests' support libraries (fixtures, fakes, helpers) are test code too: compiled as the test
# executables are, a few files as one unit.
function(vorta_test_code target)
  target_compile_options(${target} PRIVATE ${VORTA_TEST_COMPILE_OPTIONS})
  set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE 8)
endfunction()

# Build time: GoogleTest's, gMock's, the JSON and the standard headers were most of what every
# test unit parsed. They are precompiled once, in this target, with the test executables' own
# flags, and every test executable uses that header (a target whose flags differ still compiles,
# without a word: the compiler then reads the headers themselves). ccache caches units built with
# a precompiled header only with the sloppiness below.
function(vorta_test_pch_launcher target)
  set_property(TARGET ${target} PROPERTY PCH_WARN_INVALID OFF)
  if(CCACHE_PROGRAM)
    set_property(TARGET ${target} PROPERTY CXX_COMPILER_LAUNCHER
      ${CMAKE_COMMAND} -E env ${VORTA_CCACHE_ENV}
      CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime
      ${CCACHE_PROGRAM})
  endif()
endfunction()

set(VORTA_TEST_PCH_HEADERS
  <gtest/gtest.h> <gmock/gmock.h> <nlohmann/json.hpp>
  <algorithm> <array> <atomic> <chrono> <cstdint> <cstring> <functional> <map> <memory>
  <mutex> <optional> <set> <sstream> <string> <string_view> <thread> <utility> <vector>)

function(vorta_use_test_pch target)
  if(NOT TARGET vorta_test_pch)
    file(CONFIGURE OUTPUT ${CMAKE_BINARY_DIR}/vorta_test_pch.cpp
      CONTENT "// The unit the tests' precompiled header is made for.\n")
    add_library(vorta_test_pch OBJECT ${CMAKE_BINARY_DIR}/vorta_test_pch.cpp)
    target_compile_options(vorta_test_pch PRIVATE ${VORTA_TEST_COMPILE_OPTIONS})
    target_link_libraries(vorta_test_pch PRIVATE vorta_test_support GTest::gmock)
    target_precompile_headers(vorta_test_pch PRIVATE ${VORTA_TEST_PCH_HEADERS})
    vorta_test_pch_launcher(vorta_test_pch)
  endif()
  target_compile_options(${target} PRIVATE ${VORTA_TEST_COMPILE_OPTIONS})
  # Decided when the folder's list is read to its end: a test executable given a precompiled
  # header of its own there (the JSAPI one) gets the tests' headers in it instead.
  cmake_language(EVAL CODE "cmake_language(DEFER CALL vorta_take_test_pch ${target})")
endfunction()

function(vorta_take_test_pch target)
  get_target_property(own ${target} PRECOMPILE_HEADERS)
  if(own)
    target_precompile_headers(${target} PRIVATE ${VORTA_TEST_PCH_HEADERS})
  else()
    target_precompile_headers(${target} REUSE_FROM vorta_test_pch)
  endif()
  vorta_test_pch_launcher(${target})
endfunction()

# One GoogleTest executable from every .cpp of the calling folder, each test case its own CTest test.
# DISPLAY: the tests need an X display, each runs under a virtual one of its own (xvfb-run); no
# other test gets one.
function(vorta_gtest name)
  cmake_parse_arguments(A "DISPLAY" "" "LIBS;SOURCES;EXCLUDE" ${ARGN})
  file(GLOB srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  foreach(ex ${A_EXCLUDE})
    list(FILTER srcs EXCLUDE REGEX "${ex}")
  endforeach()
  add_executable(${name} ${srcs} ${A_SOURCES})
  target_link_libraries(${name} PRIVATE ${A_LIBS} vorta_test_support GTest::gmock)
  # Build time: a test folder's files compile a few at a time as one unit, so file-local names in
  # one folder must differ; the shared precompiled header brings GoogleTest, gMock, the JSON
  # header and the standard headers (see vorta_test_pch).
  set_target_properties(${name} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE 6)
  vorta_use_test_pch(${name})
  include(GoogleTest)
  # The discovered tests' properties lose list separators (only the first variable of an
  # ENVIRONMENT list would arrive), so the environment goes through the test launcher.
  set(emulator ${VORTA_TEST_LAUNCHER} ${VORTA_TEST_ENV})
  if(A_DISPLAY)
    list(APPEND emulator sh ${CMAKE_SOURCE_DIR}/tests/support/with-display.sh)
  endif()
  set_target_properties(${name} PROPERTIES CROSSCOMPILING_EMULATOR "${emulator}")
  # The executables of these folders also run whole, once each, in CI (scripts/run-whole.sh):
  # their cases take screens, the facade and the device one after another as a player does, and
  # the scene reader's start and end the process's audio engine one after another.
  file(RELATIVE_PATH test_folder ${CMAKE_SOURCE_DIR}/tests ${CMAKE_CURRENT_SOURCE_DIR})
  if(test_folder MATCHES "^(REZuzIravurev|KyUniversalPlatformKit|os/ui|extensions/ccb)(/|$)")
    if(A_DISPLAY)
      set(display 1)
    else()
      set(display 0)
    endif()
    set_property(GLOBAL APPEND PROPERTY VORTA_WHOLE_RUNS "run\t${name}\t${display}\t$<TARGET_FILE:${name}>")
  endif()
  gtest_discover_tests(${name}
    DISCOVERY_MODE PRE_TEST
    DISCOVERY_TIMEOUT 60
    PROPERTIES TIMEOUT 300)
endfunction()

# The list scripts/run-whole.sh reads: the tests' environment, then one line per executable
# (name, whether it needs a display, path). Called once, after every test folder is added.
function(vorta_write_whole_runs)
  get_property(runs GLOBAL PROPERTY VORTA_WHOLE_RUNS)
  set(content "")
  foreach(variable ${VORTA_TEST_ENV})
    string(APPEND content "env\t${variable}\n")
  endforeach()
  foreach(run ${runs})
    string(APPEND content "${run}\n")
  endforeach()
  file(GENERATE OUTPUT ${CMAKE_BINARY_DIR}/whole-runs.tsv CONTENT "${content}")
endfunction()
