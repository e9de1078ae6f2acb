# Cross build for 32-bit Windows (i686) with mingw-w64:
#   cmake -S . -B build-win32 -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-i686.cmake
# scripts/build-windows does this. These machines cannot run 32-bit code, so
# this build only compiles and links; its tests are not registered.
set(TIKORA_MINGW_TRIPLE i686-w64-mingw32)
set(CMAKE_SYSTEM_PROCESSOR i686)
include(${CMAKE_CURRENT_LIST_DIR}/mingw-common.cmake)
