# A compiler cache, where one is installed, makes a rebuild of unchanged
# sources cheap: the normal, sanitizer and fuzz builds each keep their own
# entries, since their flags differ. Without one, or with VX_CCACHE=OFF, the
# compiler runs as ever. A launcher given on the command line wins.
option(VX_CCACHE "Compile through ccache where it is installed" ON)
if(VX_CCACHE AND NOT CMAKE_CXX_COMPILER_LAUNCHER)
  find_program(VX_CCACHE_PROGRAM ccache)
  if(VX_CCACHE_PROGRAM)
    set(CMAKE_C_COMPILER_LAUNCHER "${VX_CCACHE_PROGRAM}")
    set(CMAKE_CXX_COMPILER_LAUNCHER "${VX_CCACHE_PROGRAM}")
  endif()
endif()
