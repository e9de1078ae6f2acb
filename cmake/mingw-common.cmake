# Shared part of the two mingw-w64 toolchain files: a cross build of the
# program for Windows from this Linux machine. The including file sets
# TIKORA_MINGW_TRIPLE and CMAKE_SYSTEM_PROCESSOR.
#
# The -posix flavour of mingw-w64's compilers: its C++ runtime has
# std::thread and std::mutex (on winpthreads), which the -win32 flavour
# lacks. Everything is linked statically (-static: libstdc++, libgcc and
# winpthreads), so an executable needs only the DLLs Windows itself has.
set(CMAKE_SYSTEM_NAME Windows)

set(CMAKE_C_COMPILER ${TIKORA_MINGW_TRIPLE}-gcc-posix)
set(CMAKE_CXX_COMPILER ${TIKORA_MINGW_TRIPLE}-g++-posix)
set(CMAKE_RC_COMPILER ${TIKORA_MINGW_TRIPLE}-windres)

set(CMAKE_FIND_ROOT_PATH /usr/${TIKORA_MINGW_TRIPLE})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")
