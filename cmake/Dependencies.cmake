# Every library here is a Debian package installed by scripts/install-deps.sh.
find_package(PkgConfig REQUIRED)
find_package(Threads REQUIRED)
find_package(glm REQUIRED)
find_package(nlohmann_json REQUIRED)
find_package(GTest REQUIRED)
find_package(CLI11 REQUIRED)
if(TIARA_BENCH)
  find_package(benchmark REQUIRED)
endif()

pkg_check_modules(TIARA_SHARED_PKGS REQUIRED IMPORTED_TARGET libplist-2.0 bullet)
# libcrypto links from its static archive into programs that set the target property
# TIARA_STATIC_CRYPTO (the tiara program), shared into the others: the tests link the HTTP
# server library, which brings the shared one, and a program must not bind two copies.
pkg_check_modules(TIARA_CRYPTO REQUIRED IMPORTED_TARGET libcrypto)
find_library(TIARA_ARCHIVE_crypto NAMES libcrypto.a REQUIRED)
add_library(tiara_crypto INTERFACE)
target_link_libraries(tiara_crypto INTERFACE
  "$<IF:$<BOOL:$<TARGET_PROPERTY:TIARA_STATIC_CRYPTO>>,${TIARA_ARCHIVE_crypto};${CMAKE_DL_LIBS};Threads::Threads,PkgConfig::TIARA_CRYPTO>")
# These link from Debian's static archives: the linker binds their code once, where the
# dynamic loader would map each library and resolve its symbols at every start of the program.
pkg_check_modules(TIARA_ARCHIVED_PKGS REQUIRED sqlite3 libpng libjpeg freetype2 liblzma zlib pugixml)
add_library(tiara_archived_pkgs INTERFACE)
target_include_directories(tiara_archived_pkgs SYSTEM INTERFACE ${TIARA_ARCHIVED_PKGS_INCLUDE_DIRS})
target_compile_options(tiara_archived_pkgs INTERFACE ${TIARA_ARCHIVED_PKGS_CFLAGS_OTHER})
# In link order: each archive before those it needs.
foreach(archive sqlite3 freetype png16 brotlidec brotlicommon jpeg lzma pugixml z)
  find_library(TIARA_ARCHIVE_${archive} NAMES lib${archive}.a REQUIRED)
  target_link_libraries(tiara_archived_pkgs INTERFACE ${TIARA_ARCHIVE_${archive}})
endforeach()
target_link_libraries(tiara_archived_pkgs INTERFACE Threads::Threads m ${CMAKE_DL_LIBS})
pkg_check_modules(HTTPLIB REQUIRED IMPORTED_TARGET cpp-httplib)
# libcurl's headers only: the HTTP transport opens the library at its first request
# (engine/platform/curl_library.cpp), so a run that fetches nothing never loads it.
pkg_check_modules(CURL REQUIRED libcurl)
# SDL2's headers only: `tiara window` opens the library at run time (app/window/sdl_api.cpp),
# so the headless program does not load it.
pkg_check_modules(SDL2 REQUIRED sdl2)
