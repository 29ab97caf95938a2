# Shared build settings for every target of the project.

# Warnings are errors in our own builds (scripts/test.sh and CI turn TIARA_WERROR on); a
# user's plain build of any type only reports them, so a newer or older compiler's new
# warning never stops it.
add_library(tiara_warnings INTERFACE)
target_compile_options(tiara_warnings INTERFACE -Wall -Wextra)
if(TIARA_WERROR)
  target_compile_options(tiara_warnings INTERFACE -Werror)
endif()
# GCC 12 reports -Wrestrict inside std::string's own inlined copies once they are optimised
# (GCC bug 105329, fixed in GCC 13): the warning says nothing about our code there, so it is
# off for those compilers only.
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
  target_compile_options(tiara_warnings INTERFACE -Wno-restrict)
endif()

# Linking one test program takes up to about 3 GB (more with the sanitizers), so as many links
# as cores can exhaust a machine's memory: links share a pool of one per 5 GB.
cmake_host_system_information(RESULT TIARA_MEMORY_MB QUERY TOTAL_PHYSICAL_MEMORY)
math(EXPR TIARA_LINK_JOBS "${TIARA_MEMORY_MB} / 5120")
if(TIARA_LINK_JOBS LESS 1)
  set(TIARA_LINK_JOBS 1)
endif()
set_property(GLOBAL APPEND PROPERTY JOB_POOLS tiara_link=${TIARA_LINK_JOBS})
set(CMAKE_JOB_POOL_LINK tiara_link)

# LLVM's linker links a test program about ten times faster than the default one (2 s against
# 23 s with full debug information), and a build links some sixty programs.
include(CheckLinkerFlag)
check_linker_flag(CXX -fuse-ld=lld TIARA_HAS_LLD)
if(TIARA_HAS_LLD)
  add_link_options(-fuse-ld=lld)
endif()

# GCC and clang leave float-cast-overflow out of "undefined": a NaN or a huge float turned
# into an integer must be caught too.
set(TIARA_UB_CHECKS undefined,float-cast-overflow)
if(TIARA_SANITIZE)
  add_compile_options(-fsanitize=address,${TIARA_UB_CHECKS} -fno-omit-frame-pointer -fno-sanitize-recover=${TIARA_UB_CHECKS})
  # Line tables are all a sanitizer report needs; full debug information copied into every
  # test program made this build folder several times the size of the others.
  add_compile_options(-g1)
  add_link_options(-fsanitize=address,${TIARA_UB_CHECKS})
endif()

if(TIARA_FUZZ)
  # The libraries the fuzz targets link are instrumented too: coverage then leads the fuzzer
  # into the parsers, and the sanitizers watch their memory.
  add_compile_options(-fsanitize=fuzzer-no-link,address,${TIARA_UB_CHECKS} -fno-omit-frame-pointer)
  # clang 14 cannot assemble the function-type check of "undefined" in coroutines ("Cannot
  # represent a difference across sections"). It only checks calls through mistyped function
  # pointers, so the fuzz build goes without it and keeps coverage everywhere.
  add_compile_options(-fno-sanitize=function)
  # As in the sanitizer build, line tables are all a crash report needs.
  add_compile_options(-g1)
  add_link_options(-fsanitize=address,${TIARA_UB_CHECKS})
endif()

# Collects the C++ sources below each given folder (relative to the project root).
function(tiara_collect_sources out)
  set(result)
  foreach(dir IN LISTS ARGN)
    file(GLOB_RECURSE found CONFIGURE_DEPENDS "${PROJECT_SOURCE_DIR}/${dir}/*.cpp")
    list(APPEND result ${found})
  endforeach()
  set(${out} ${result} PARENT_SCOPE)
endfunction()
