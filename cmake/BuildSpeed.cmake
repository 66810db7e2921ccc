# How fast a clean build goes: precompiled headers, unity builds, the
# linker and the debug information. Each is an option, so that a build
# without it (a missing include hidden by a precompiled header, a name that
# two files of one unity batch both define) can be checked; none of them
# changes what the program does.
#
# Included before the targets (it sets the linker and the compiler cache's
# launcher); ddt_build_speed() runs after them and gives each target of the
# top folder what its kind takes.

option(DDT_PCH "Precompiled headers: the standard library, GoogleTest, Qt and the legacy runtime" OFF)
option(DDT_UNITY "Unity builds: a library's or a test binary's sources compiled a few at a time in one file" ON)
set(DDT_UNITY_BATCH 8 CACHE STRING "Sources in one unity file")
find_program(DDT_LLD_PROGRAM ld.lld)
if(DDT_LLD_PROGRAM)
  set(_lld_default ON)
else()
  set(_lld_default OFF)
endif()
option(DDT_LLD "Link with lld" ${_lld_default})
option(DDT_TEST_DEBUG_LINES "The tests' own sources with line tables only (-g1); the program's libraries they link keep full debug information" ON)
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
    "${CMAKE_SOURCE_DIR}/src/platform/linguaggio/Variant.h"
    "${CMAKE_SOURCE_DIR}/src/platform/linguaggio/Currency.h"
    "${CMAKE_SOURCE_DIR}/src/platform/linguaggio/Date.h"
    "${CMAKE_SOURCE_DIR}/src/platform/linguaggio/Testo.h"
    "${CMAKE_SOURCE_DIR}/src/platform/linguaggio/Errore.h"
    "${CMAKE_SOURCE_DIR}/src/platform/funzioni/FunzioniComuni.h"
    "${CMAKE_SOURCE_DIR}/src/platform/linguaggio/MsgBox.h"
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
    set(_proprieta INTERFACE_LINK_LIBRARIES)
    if(NOT _tipo STREQUAL "INTERFACE_LIBRARY")
      list(APPEND _proprieta LINK_LIBRARIES)
    endif()
    foreach(_p ${_proprieta})
      get_target_property(_l ${_t} ${_p})
      if(_l)
        list(APPEND _link ${_l})
      endif()
    endforeach()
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

# What a source declares at namespace scope, as written in this code's
# style (declarations start in column 0, members and locals are indented):
#   DDT_NOMI:<file>     the types, functions, variables and aliases it defines
#                       (a name qualified by its class, `frmX::Metodo(`,
#                       defines nothing new; a forward declaration neither);
#   DDT_SUITE:<file>    the test suites it names (TEST_F(Suite, ...)), whose
#                       names the tests are known by;
#   DDT_USING:<file>    its using-directives, which stay in force for every
#                       source after it in a unity file;
#   DDT_DICH:<file>     its using-declarations (`using vb::Variant;`), which
#                       do too.
function(_ddt_esamina file)
  get_property(_noto GLOBAL PROPERTY "DDT_NOMI:${file}" SET)
  if(_noto)
    return()
  endif()
  file(STRINGS "${file}" _righe REGEX "^[A-Za-z_#]")
  set(_nomi "")
  set(_suite "")
  set(_using "")
  set(_dich "")
  set(_id "[A-Za-z_][A-Za-z0-9_]*")
  foreach(_r IN LISTS _righe)
    set(_n "")
    if(_r MATCHES "^(TEST|TEST_F|TEST_P|TYPED_TEST|TYPED_TEST_P|INSTANTIATE_TEST_SUITE_P) *\\( *(${_id}) *, *(${_id})")
      list(APPEND _suite ${CMAKE_MATCH_2} ${CMAKE_MATCH_3})
    elseif(_r MATCHES "^using namespace +([A-Za-z_:]+)")
      list(APPEND _using ${CMAKE_MATCH_1})
    elseif(_r MATCHES "^using +([A-Za-z_][A-Za-z0-9_:]*::${_id}) *;")
      list(APPEND _dich ${CMAKE_MATCH_1})
    elseif(_r MATCHES "^(namespace|template|return|extern|static_assert|friend|#|[A-Z_]+ *\\()" OR _r MATCHES "operator")
    elseif(_r MATCHES "^using +(${_id}) *=")
      set(_n "${CMAKE_MATCH_1}")
    elseif(_r MATCHES "^(enum class|enum struct|class|struct|union|enum) +(${_id}) *[^ ]")
      set(_n "${CMAKE_MATCH_2}")
    elseif(_r MATCHES "^(class|struct|union|enum|using)")
    elseif(_r MATCHES "^[A-Za-z_][^(=]*[^A-Za-z0-9_:](${_id}) *([({[=;]|$)")
      set(_n "${CMAKE_MATCH_1}")
      # More variables on the line: `constexpr long kLargh = 1, kAlt = 2`.
      if(CMAKE_MATCH_2 STREQUAL "=")
        string(REGEX MATCHALL ", *${_id} *=" _altri "${_r}")
        foreach(_a ${_altri})
          string(REGEX REPLACE "[, =]" "" _a "${_a}")
          list(APPEND _n ${_a})
        endforeach()
      endif()
    endif()
    foreach(_a ${_n})
      if(NOT _a IN_LIST _nomi)
        list(APPEND _nomi ${_a})
      endif()
    endforeach()
  endforeach()
  list(REMOVE_DUPLICATES _suite)
  list(SORT _using)
  list(REMOVE_DUPLICATES _using)
  set_property(GLOBAL PROPERTY "DDT_NOMI:${file}" "${_nomi}")
  set_property(GLOBAL PROPERTY "DDT_SUITE:${file}" "${_suite}")
  set_property(GLOBAL PROPERTY "DDT_USING:${file}" "${_using}")
  set_property(GLOBAL PROPERTY "DDT_DICH:${file}" "${_dich}")
endfunction()

# A file's includes of our own headers, resolved as the compiler finds
# them (beside the file, then under src/ and tests/).
function(_ddt_include out file)
  get_property(_noto GLOBAL PROPERTY "DDT_INC:${file}" SET)
  if(NOT _noto)
    file(STRINGS "${file}" _righe REGEX "^#include \"")
    get_filename_component(_dir "${file}" DIRECTORY)
    set(_inc "")
    foreach(_r ${_righe})
      if(_r MATCHES "^#include \"([^\"]+)\"")
        foreach(_base "${_dir}" "${CMAKE_SOURCE_DIR}/src" "${CMAKE_SOURCE_DIR}/tests")
          if(EXISTS "${_base}/${CMAKE_MATCH_1}")
            get_filename_component(_h "${_base}/${CMAKE_MATCH_1}" ABSOLUTE)
            list(APPEND _inc "${_h}")
            break()
          endif()
        endforeach()
      endif()
    endforeach()
    set_property(GLOBAL PROPERTY "DDT_INC:${file}" "${_inc}")
  endif()
  get_property(_inc GLOBAL PROPERTY "DDT_INC:${file}")
  set(${out} "${_inc}" PARENT_SCOPE)
endfunction()

# The identifiers of a file, comments and string literals left out, as
# " a b c ".
function(_ddt_identificatori out file)
  get_property(_noto GLOBAL PROPERTY "DDT_ID:${file}" SET)
  if(NOT _noto)
    file(READ "${file}" _t)
    string(REGEX REPLACE "\\\\." "" _t "${_t}")
    string(REGEX REPLACE "\"[^\"\n]*\"" " " _t "${_t}")
    string(REGEX REPLACE "//[^\n]*" " " _t "${_t}")
    string(REGEX REPLACE "/\\*([^*]|\\*+[^*/])*\\*+/" " " _t "${_t}")
    string(REGEX REPLACE "[^A-Za-z0-9_]+" " " _t " ${_t} ")
    set_property(GLOBAL PROPERTY "DDT_ID:${file}" "${_t}")
  endif()
  get_property(_t GLOBAL PROPERTY "DDT_ID:${file}")
  set(${out} "${_t}" PARENT_SCOPE)
endfunction()

# The identifiers of every header of ours a source includes, directly or
# through other headers: a name among them is not renamed in the source,
# since the header's declarations keep it and the source may mean them.
function(_ddt_testo_header out file)
  _ddt_include(_coda "${file}")
  set(_visti "")
  set(_testo " ")
  while(_coda)
    list(POP_FRONT _coda _h)
    if(_h IN_LIST _visti)
      continue()
    endif()
    list(APPEND _visti "${_h}")
    _ddt_identificatori(_id "${_h}")
    string(APPEND _testo "${_id}")
    _ddt_include(_inc "${_h}")
    list(APPEND _coda ${_inc})
  endwhile()
  set(${out} "${_testo}" PARENT_SCOPE)
endfunction()

# Sources kept out of the unity files, each compiled alone as before.
set(DDT_UNITY_ALONE
    # GCC 12 sees, in a larger file, a string concatenation writing past
    # its buffer (a false -Warray-bounds).
    src/services/VerifCaricoPartita.cpp
    # Finds its data beside its own path (__FILE__), which a unity file
    # would make relative.
    tests/platform/dati/SchemaTest.cpp)

# A target's sources in unity files of up to DDT_UNITY_BATCH, written by us
# rather than by CMake's UNITY_BUILD so that each source can keep its own
# names: a helper that two sources of one file both define (an
# anonymous-namespace `FC()`, say) is renamed by a macro around the second
# source's #include, when no header of ours names it and it names no test
# suite. Sources that would still clash (a header's name, a suite's) go to
# different files, and so do sources with different using-directives, which
# would otherwise reach the sources after them. Sources are taken in the
# target's order, so one folder's files go together.
function(_ddt_unity target)
  get_target_property(_sorgenti ${target} SOURCES)
  set(_restano "")
  set(_gruppi 0)
  foreach(_s ${_sorgenti})
    set(_abs "${_s}")
    if(NOT IS_ABSOLUTE "${_abs}")
      set(_abs "${CMAKE_SOURCE_DIR}/${_abs}")
    endif()
    set(_rel "")
    if(_abs MATCHES "\\.cpp$" AND EXISTS "${_abs}")
      file(RELATIVE_PATH _rel "${CMAKE_SOURCE_DIR}" "${_abs}")
    endif()
    if(NOT _rel OR _rel MATCHES "^\\.\\." OR _rel IN_LIST DDT_UNITY_ALONE)
      list(APPEND _restano "${_s}")
      continue()
    endif()
    _ddt_esamina("${_abs}")
    get_property(_nomi GLOBAL PROPERTY "DDT_NOMI:${_abs}")
    get_property(_suite GLOBAL PROPERTY "DDT_SUITE:${_abs}")
    get_property(_using GLOBAL PROPERTY "DDT_USING:${_abs}")
    get_property(_dich GLOBAL PROPERTY "DDT_DICH:${_abs}")
    _ddt_identificatori(_testo_s "${_abs}")
    # The names that cannot be renamed in this source.
    set(_fissi ${_suite})
    _ddt_testo_header(_testo_h "${_abs}")
    foreach(_n ${_nomi})
      string(FIND "${_testo_h}" " ${_n} " _pos)
      if(NOT _pos EQUAL -1 OR _n IN_LIST _suite)
        list(APPEND _fissi ${_n})
      endif()
    endforeach()
    set(_scelto "")
    set(_g 0)
    while(_g LESS _gruppi)
      if(_quanti_${_g} LESS DDT_UNITY_BATCH AND "${_using_${_g}}" STREQUAL "${_using}")
        set(_libero ON)
        foreach(_n ${_fissi})
          if(_n IN_LIST _tutti_${_g})
            set(_libero OFF)
            break()
          endif()
        endforeach()
        # A using-declaration of one source, not the other's, must not
        # name what the other writes.
        foreach(_d ${_dich})
          if(NOT _d IN_LIST _dich_${_g})
            string(REGEX REPLACE ".*::" "" _n "${_d}")
            string(FIND "${_parole_${_g}}" " ${_n} " _pos)
            if(NOT _pos EQUAL -1)
              set(_libero OFF)
            endif()
          endif()
        endforeach()
        foreach(_d ${_dich_${_g}})
          if(NOT _d IN_LIST _dich)
            string(REGEX REPLACE ".*::" "" _n "${_d}")
            string(FIND "${_testo_s}" " ${_n} " _pos)
            if(NOT _pos EQUAL -1)
              set(_libero OFF)
            endif()
          endif()
        endforeach()
        if(_libero)
          set(_scelto ${_g})
          break()
        endif()
      endif()
      math(EXPR _g "${_g} + 1")
    endwhile()
    if(_scelto STREQUAL "")
      set(_scelto ${_gruppi})
      set(_quanti_${_scelto} 0)
      set(_tutti_${_scelto} "")
      set(_dich_${_scelto} "")
      set(_parole_${_scelto} " ")
      set(_testo_${_scelto} "")
      set(_using_${_scelto} "${_using}")
      math(EXPR _gruppi "${_gruppi} + 1")
    endif()
    # Renamed: the names of this source an earlier source of the file
    # already defines.
    set(_prima "")
    set(_dopo "")
    foreach(_n ${_nomi})
      if(_n IN_LIST _tutti_${_scelto})
        string(APPEND _prima "#define ${_n} ${_n}_ddt_unity_${_quanti_${_scelto}}\n")
        string(APPEND _dopo "#undef ${_n}\n")
      endif()
    endforeach()
    # Named from the unity file's folder: the text of a unity file, hashed
    # by the compiler cache, is then the same in every clone.
    file(RELATIVE_PATH _da_unity "${CMAKE_BINARY_DIR}/unity" "${_abs}")
    string(APPEND _testo_${_scelto} "${_prima}#include \"${_da_unity}\"\n${_dopo}")
    math(EXPR _quanti_${_scelto} "${_quanti_${_scelto}} + 1")
    list(APPEND _tutti_${_scelto} ${_nomi})
    list(APPEND _dich_${_scelto} ${_dich})
    string(APPEND _parole_${_scelto} "${_testo_s}")
  endforeach()
  set(_g 0)
  while(_g LESS _gruppi)
    set(_file "${CMAKE_BINARY_DIR}/unity/${target}_${_g}.cpp")
    # Written only when it changes, so that a configure rebuilds nothing.
    file(CONFIGURE OUTPUT "${_file}"
         CONTENT "// ${target}: sources compiled as one (cmake/BuildSpeed.cmake).\n${_testo_${_g}}" @ONLY)
    # GCC spares a source's own classes the warning on a base from an
    # anonymous namespace (a test's fixture) only in the file it compiles;
    # here the sources are included.
    set_source_files_properties("${_file}" TARGET_DIRECTORY ${target} PROPERTIES COMPILE_OPTIONS -Wno-subobject-linkage)
    list(APPEND _restano "${_file}")
    math(EXPR _g "${_g} + 1")
  endwhile()
  # Unity files of an earlier grouping that this one no longer writes.
  file(GLOB _vecchi "${CMAKE_BINARY_DIR}/unity/${target}_*.cpp")
  foreach(_v ${_vecchi})
    if(_v MATCHES "/${target}_([0-9]+)\\.cpp$" AND NOT CMAKE_MATCH_1 LESS _gruppi)
      file(REMOVE "${_v}")
    endif()
  endforeach()
  set_property(TARGET ${target} PROPERTY SOURCES ${_restano})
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
      _ddt_unity(${_t})
    endforeach()
  endif()

  # A test's backtrace keeps its lines; the test's locals are rarely what
  # one looks at, and their debug information is a third of its compile.
  if(DDT_TEST_DEBUG_LINES)
    foreach(_t ${_compilati})
      _ddt_raggiunge(_gtest ${_t} GTest::gtest)
      if(_gtest)
        target_compile_options(${_t} PRIVATE $<$<CONFIG:RelWithDebInfo,Debug>:-g1>)
      endif()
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
