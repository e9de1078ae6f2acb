# Cross build for 64-bit Windows (x86_64) with mingw-w64:
#   cmake -S . -B build-win64 -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-x86_64.cmake
# scripts/build-windows does this. Its tests run under Wine inside the
# network sandbox (tests/sandbox/in-wine).
set(TIKORA_MINGW_TRIPLE x86_64-w64-mingw32)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
include(${CMAKE_CURRENT_LIST_DIR}/mingw-common.cmake)
