# Core libraries are plain C++ with QtCore (and QtSerialPort for the
# transport): no widget or GUI header may be included, in a header or a
# source. Besides keeping the widget include folders off their path, the
# target vx_core_guard, part of every build, scans every header and source of
# each core folder (cmake/CoreGuard.cmake), so a new file is covered at once.
get_target_property(_vx_widgets_inc Qt6::Widgets INTERFACE_INCLUDE_DIRECTORIES)
get_target_property(_vx_gui_inc Qt6::Gui INTERFACE_INCLUDE_DIRECTORIES)
set(_vx_gui_headers "")
foreach(_dir IN LISTS _vx_widgets_inc _vx_gui_inc)
  if(_dir MATCHES "/Qt(Widgets|Gui)$" AND IS_DIRECTORY "${_dir}")
    file(GLOB _names RELATIVE "${_dir}" "${_dir}/Q*")
    list(APPEND _vx_gui_headers ${_names})
  endif()
endforeach()
list(REMOVE_DUPLICATES _vx_gui_headers)
set(VX_GUI_HEADERS "${_vx_gui_headers}" CACHE INTERNAL "")

# vx_core_library(name [SOURCES ...] LINK ... [WIDGET_FILES ...])
# Without SOURCES the library is header only. WIDGET_FILES are the files of the
# folder that belong to a widget target beside the core (the login dialog).
function(vx_core_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LINK;WIDGET_FILES" ${ARGN})
  if(ARG_SOURCES)
    add_library(${name} STATIC ${ARG_SOURCES})
    target_include_directories(${name} PUBLIC "${PROJECT_SOURCE_DIR}/src")
    target_link_libraries(${name} PUBLIC ${ARG_LINK})
    get_target_property(deps ${name} LINK_LIBRARIES)
    set_property(GLOBAL APPEND PROPERTY VX_CORE_TARGETS ${name})
  else()
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE "${PROJECT_SOURCE_DIR}/src")
    target_link_libraries(${name} INTERFACE ${ARG_LINK})
    get_target_property(deps ${name} INTERFACE_LINK_LIBRARIES)
  endif()
  foreach(dep IN LISTS deps)
    if(dep MATCHES "^Qt6::(Widgets|Gui)$")
      message(FATAL_ERROR "${name} is core code and must not link ${dep}")
    endif()
  endforeach()
  set_property(GLOBAL APPEND PROPERTY VX_CORE_FOLDERS "${CMAKE_CURRENT_SOURCE_DIR}")
  foreach(file IN LISTS ARG_WIDGET_FILES)
    set_property(GLOBAL APPEND PROPERTY VX_CORE_SKIP "${CMAKE_CURRENT_SOURCE_DIR}/${file}")
  endforeach()
endfunction()

# After every core library is declared: the guard target, built first. It
# also holds every include under src/ to the order of the rooms in
# docs/architecture.md (cmake/RoomOrder.cmake).
function(vx_core_guard)
  get_property(folders GLOBAL PROPERTY VX_CORE_FOLDERS)
  get_property(skip GLOBAL PROPERTY VX_CORE_SKIP)
  get_property(targets GLOBAL PROPERTY VX_CORE_TARGETS)
  list(REMOVE_DUPLICATES folders)
  set(config "${CMAKE_BINARY_DIR}/CoreGuardConfig.cmake")
  file(WRITE "${config}"
    "set(VX_CORE_FOLDERS \"${folders}\")\n"
    "set(VX_CORE_SKIP \"${skip}\")\n"
    "set(VX_GUI_HEADERS \"${VX_GUI_HEADERS}\")\n")
  add_custom_target(vx_core_guard ALL
    COMMAND "${CMAKE_COMMAND}" -DVX_GUARD_CONFIG=${config} -P "${PROJECT_SOURCE_DIR}/cmake/CoreGuard.cmake"
    COMMAND "${CMAKE_COMMAND}" -DVX_ROOMS_DOC=${PROJECT_SOURCE_DIR}/docs/architecture.md
            -DVX_SOURCE_ROOT=${PROJECT_SOURCE_DIR}/src -P "${PROJECT_SOURCE_DIR}/cmake/RoomOrder.cmake"
    COMMENT "Checking that no core file includes a widget or GUI header, and that includes follow the rooms' order"
    VERBATIM)
  foreach(target IN LISTS targets)
    add_dependencies(${target} vx_core_guard)
  endforeach()
endfunction()
