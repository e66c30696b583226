# Helpers for the folders of the application library.
#
# kelm_sources(<files...>)
#   Adds C++ files of the calling folder to the `app` library.
#
# kelm_qml_area(<target> URI <uri> [SOURCES ...] [QML_FILES ...] [RESOURCES ...] [LIBS ...])
#   A QML module of its own (a static library that is its own plugin) that `app` links whole, so that its
#   C++ classes are part of libapp.so and its QML types are importable as <uri>.

function(kelm_sources)
  set(files)
  foreach(f IN LISTS ARGN)
    list(APPEND files "${CMAKE_CURRENT_SOURCE_DIR}/${f}")
  endforeach()
  set_property(GLOBAL APPEND PROPERTY KELM_APP_SOURCES ${files})
endfunction()

function(kelm_app_libraries)
  set_property(GLOBAL APPEND PROPERTY KELM_APP_LIBS ${ARGN})
endfunction()

function(kelm_qml_area target)
  cmake_parse_arguments(A "" "URI" "SOURCES;QML_FILES;RESOURCES;LIBS" ${ARGN})
  qt_add_qml_module(${target}
    URI ${A_URI}
    STATIC
    VERSION 1.0
    SOURCES ${A_SOURCES}
    QML_FILES ${A_QML_FILES}
    RESOURCES ${A_RESOURCES}
    PLUGIN_TARGET ${target}
  )
  target_include_directories(${target} PUBLIC "${PROJECT_SOURCE_DIR}/app" "${CMAKE_BINARY_DIR}/generated")
  target_link_libraries(${target} PUBLIC kelm_deps ${A_LIBS})
  set_property(GLOBAL APPEND PROPERTY KELM_QML_AREAS "${target}")
endfunction()
