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
  sqlite3 libcurl libpng libjpeg freetype2 liblzma libcrypto zlib pugixml libplist-2.0 bullet)
pkg_check_modules(HTTPLIB REQUIRED IMPORTED_TARGET cpp-httplib)
# SDL2's headers only: `tiara window` opens the library at run time (app/window/sdl_api.cpp),
# so the headless program does not load it.
pkg_check_modules(SDL2 REQUIRED sdl2)
