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

pkg_check_modules(TIARA_PKGS REQUIRED IMPORTED_TARGET
  sqlite3 libpng libjpeg freetype2 liblzma libcrypto zlib pugixml libplist-2.0 bullet)
pkg_check_modules(HTTPLIB REQUIRED IMPORTED_TARGET cpp-httplib)
# libcurl's headers only: the HTTP transport opens the library at its first request
# (engine/platform/curl_library.cpp), so a run that fetches nothing never loads it.
pkg_check_modules(CURL REQUIRED libcurl)
# SDL2's headers only: `tiara window` opens the library at run time (app/window/sdl_api.cpp),
# so the headless program does not load it.
pkg_check_modules(SDL2 REQUIRED sdl2)
