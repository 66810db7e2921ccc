# How fast a clean build goes: precompiled headers, unity builds, the
# linker and the debug information. Each is an option, so that a build
# without it (a missing include hidden by a precompiled header, a name that
# two files of one unity batch both define) can be checked; none of them
# changes what the program does.
#
# Included before the targets (it sets the linker and the compiler cache's
# launcher); ddt_build_speed() runs after them and gives each target of the
# top folder what its kind takes.

option(DDT_PCH "Precompiled headers: the standard library, GoogleTest, Qt and the legacy runtime" ON)
option(DDT_UNITY "Unity builds: a library's or a test binary's sources compiled a few at a time in one file" ON)
set(DDT_UNITY_BATCH 8 CACHE STRING "Sources in one unity file")
find_program(DDT_LLD_PROGRAM ld.lld)
if(DDT_LLD_PROGRAM)
  set(_lld_default ON)
else()
  set(_lld_default OFF)
endif()
option(DDT_LLD "Link with lld" ${_lld_default})
option(DDT_SPLIT_DWARF "Debug information in .dwo files beside the objects, not copied into the executables" ON)

if(DDT_LLD)
  if(NOT DDT_LLD_PROGRAM)
    message(FATAL_ERROR "DDT_LLD is ON but ld.lld is not installed (Debian package lld)")
  endif()
  add_link_options(-fuse-ld=lld)
endif()

# -gsplit-dwarf leaves the debug information in the objects' .dwo files:
# the linker copies none of it, the debugger still finds it.
if(DDT_SPLIT_DWARF)
  add_compile_options($<$<CONFIG:RelWithDebInfo,Debug>:-gsplit-dwarf>)
endif()

# The compiler cache keeps working with precompiled headers when told that
# the macros and the time stamps of a header do not change its objects.
find_program(CCACHE_PROGRAM ccache)
if(CCACHE_PROGRAM)
  set(CMAKE_CXX_COMPILER_LAUNCHER
      /usr/bin/env CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime
      "${CCACHE_PROGRAM}")
endif()

# The precompiled headers. The legacy runtime's headers sit at the bottom
# of the layers: every library may include them, so precompiling them for
# all hides no include a library could not have made.
set(DDT_PCH_STD
    <algorithm> <array> <chrono> <cmath> <cstdint> <cstdio> <cstdlib> <cstring> <exception>
    <filesystem> <fstream> <functional> <map> <memory> <optional> <set> <sstream> <string>
    <string_view> <unordered_map> <utility> <vector> <unistd.h>)
set(DDT_PCH_RUNTIME
    "${CMAKE_SOURCE_DIR}/src/platform/Variant.h"
    "${CMAKE_SOURCE_DIR}/src/platform/Currency.h"
    "${CMAKE_SOURCE_DIR}/src/platform/Date.h"
    "${CMAKE_SOURCE_DIR}/src/platform/Testo.h"
    "${CMAKE_SOURCE_DIR}/src/platform/Errore.h"
    "${CMAKE_SOURCE_DIR}/src/platform/FunzioniComuni.h"
    "${CMAKE_SOURCE_DIR}/src/platform/MsgBox.h"
    "${CMAKE_SOURCE_DIR}/src/platform/dati/GestDatabase.h"
    "${CMAKE_SOURCE_DIR}/src/platform/dati/GestRecordset.h"
    "${CMAKE_SOURCE_DIR}/src/platform/ui/Form.h")
set(DDT_PCH_TEST <gtest/gtest.h> <thread> <sys/wait.h>)
set(DDT_PCH_QT
    <QApplication> <QWidget> <QLabel> <QLineEdit> <QTableView> <QHeaderView> <QToolBar>
    <QImage> <QFontMetrics> <QTimer> <QElapsedTimer> <QKeyEvent> <QMouseEvent>)

# The links of a target, followed through our own targets: whether it
# reaches `what` (a target name).
function(_ddt_raggiunge out target what)
  set(_visti "")
  set(_coda ${target})
  set(_trovato OFF)
  while(_coda)
    list(POP_FRONT _coda _t)
    if(_t IN_LIST _visti OR NOT TARGET ${_t})
      continue()
    endif()
    list(APPEND _visti ${_t})
    if(_t STREQUAL what)
      set(_trovato ON)
      break()
    endif()
    get_target_property(_alias ${_t} ALIASED_TARGET)
    if(_alias)
      list(APPEND _coda ${_alias})
    endif()
    get_target_property(_tipo ${_t} TYPE)
    set(_link "")
    if(NOT _tipo STREQUAL "INTERFACE_LIBRARY")
      get_target_property(_l ${_t} LINK_LIBRARIES)
      if(_l)
        list(APPEND _link ${_l})
      endif()
    endif()
    get_target_property(_l ${_t} INTERFACE_LINK_LIBRARIES)
    if(_l)
      list(APPEND _link ${_l})
    endif()
    foreach(_d ${_link})
      # $<LINK_ONLY:x> and the like: the name inside.
      string(REGEX REPLACE "^\\$<[A-Z_]+:(.*)>$" "\\1" _d "${_d}")
      list(APPEND _coda ${_d})
    endforeach()
  endwhile()
  set(${out} ${_trovato} PARENT_SCOPE)
endfunction()

# One donor of a precompiled header per set of compile flags: the targets
# of a kind reuse its header instead of each compiling its own. A donor is
# an object library of one empty source, linked as its kind links.
function(_ddt_donatore name)
  cmake_parse_arguments(D "" "" "LINK;HEADERS" ${ARGN})
  set(_vuoto "${CMAKE_BINARY_DIR}/generati/pch_vuoto.cpp")
  if(NOT EXISTS "${_vuoto}")
    file(WRITE "${_vuoto}" "// The precompiled header's own translation unit.\n")
  endif()
  add_library(${name} OBJECT "${_vuoto}")
  target_include_directories(${name} PRIVATE "${CMAKE_SOURCE_DIR}/src")
  target_link_libraries(${name} PRIVATE ${D_LINK})
  target_precompile_headers(${name} PRIVATE ${D_HEADERS})
  set_target_properties(${name} PROPERTIES UNITY_BUILD OFF)
endfunction()

function(ddt_build_speed)
  get_property(_targets DIRECTORY "${CMAKE_SOURCE_DIR}" PROPERTY BUILDSYSTEM_TARGETS)
  set(_compilati "")
  foreach(_t ${_targets})
    get_target_property(_tipo ${_t} TYPE)
    if(_tipo MATCHES "^(STATIC_LIBRARY|EXECUTABLE|OBJECT_LIBRARY|SHARED_LIBRARY)$")
      list(APPEND _compilati ${_t})
    endif()
  endforeach()

  if(DDT_UNITY)
    foreach(_t ${_compilati})
      set_target_properties(${_t} PROPERTIES UNITY_BUILD ON UNITY_BUILD_MODE BATCH
                                             UNITY_BUILD_BATCH_SIZE ${DDT_UNITY_BATCH})
    endforeach()
  endif()

  if(NOT DDT_PCH)
    return()
  endif()
  # A target takes the header of its kind when it is built with the
  # project's warnings (the flags every donor has) and from src/.
  set(_qt OFF)
  if(TARGET ddt_qt)
    set(_qt ON)
  endif()
  # A donor is compiled as the platform library is: its links, not the
  # library itself, whose sources take the header too.
  get_target_property(_base ddt_platform LINK_LIBRARIES)
  set(_donatori "")
  foreach(_t ${_compilati})
    _ddt_raggiunge(_avvisi ${_t} ddt_warnings)
    _ddt_raggiunge(_piattaforma ${_t} ddt_platform)
    if(NOT _avvisi OR NOT _piattaforma)
      continue()
    endif()
    _ddt_raggiunge(_gtest ${_t} GTest::gtest)
    set(_su_qt OFF)
    if(_qt)
      _ddt_raggiunge(_su_qt ${_t} ddt_qt)
    endif()
    get_target_property(_qttest ${_t} LINK_LIBRARIES)
    if("Qt6::Test" IN_LIST _qttest)
      # Qt's test library brings flags of its own: the one program that
      # links it compiles its few sources as they are.
      continue()
    endif()
    if(_su_qt AND _gtest)
      set(_donatore ddt_pch_qt_test)
    elseif(_su_qt)
      set(_donatore ddt_pch_qt)
    elseif(_gtest)
      set(_donatore ddt_pch_test)
    else()
      set(_donatore ddt_pch)
    endif()
    if(NOT _donatore IN_LIST _donatori)
      list(APPEND _donatori ${_donatore})
      if(_donatore STREQUAL "ddt_pch")
        _ddt_donatore(ddt_pch LINK ${_base} HEADERS ${DDT_PCH_STD} ${DDT_PCH_RUNTIME})
      elseif(_donatore STREQUAL "ddt_pch_test")
        _ddt_donatore(ddt_pch_test LINK ${_base} GTest::gtest
                      HEADERS ${DDT_PCH_STD} ${DDT_PCH_TEST} ${DDT_PCH_RUNTIME})
      elseif(_donatore STREQUAL "ddt_pch_qt")
        _ddt_donatore(ddt_pch_qt LINK ${_base} Qt6::Widgets HEADERS ${DDT_PCH_STD} ${DDT_PCH_QT} ${DDT_PCH_RUNTIME})
      else()
        _ddt_donatore(ddt_pch_qt_test LINK ${_base} Qt6::Widgets GTest::gtest
                      HEADERS ${DDT_PCH_STD} ${DDT_PCH_TEST} ${DDT_PCH_QT} ${DDT_PCH_RUNTIME})
      endif()
    endif()
    target_precompile_headers(${_t} REUSE_FROM ${_donatore})
  endforeach()
endfunction()
