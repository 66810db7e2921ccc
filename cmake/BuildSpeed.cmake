# How fast a clean build goes: unity builds, the linker and the debug
# information. Each is an option, so that a build without it (a name that
# two sources of one unity file both define) can be checked; none of them
# changes what the program does.
#
# Precompiled headers were measured and left out: with GCC 12, loading the
# precompiled standard library and GoogleTest costs what parsing them does,
# and code compiled after one draws false -Warray-bounds reports.
#
# Included before the targets (it sets the linker and the compiler cache's
# launcher); ddt_build_speed() runs after them and gives each target of the
# top folder what its kind takes.

option(DDT_UNITY "Unity builds: a library's or a test binary's sources compiled a few at a time in one file" ON)
# 12 rather than 8: each unity file parses the standard library and our
# headers again (3 to 5 s of CPU), and 12 makes 11 fewer files; the names
# the sources define, not the size, split most of them, so a larger limit
# gives little more and only makes the longest job longer.
set(DDT_UNITY_BATCH 12 CACHE STRING "Sources in one unity file")
find_program(DDT_LLD_PROGRAM ld.lld)
if(DDT_LLD_PROGRAM)
  set(_lld_default ON)
else()
  set(_lld_default OFF)
endif()
option(DDT_LLD "Link with lld" ${_lld_default})
option(DDT_DEBUG_INFO "Debug information (-g): off, the same optimised code without it (the test command's build, which no one debugs)" ON)
option(DDT_TEST_DEBUG_LINES "The tests' own sources with line tables only (-g1); the program's libraries they link keep full debug information" ON)
option(DDT_TEST_NO_OPT "The tests' own sources compiled without optimisation (-O0); the program's libraries they link keep theirs" ON)
option(DDT_SPLIT_DWARF "Debug information in .dwo files beside the objects, not copied into the executables" ON)

if(DDT_LLD)
  if(NOT DDT_LLD_PROGRAM)
    message(FATAL_ERROR "DDT_LLD is ON but ld.lld is not installed (Debian package lld)")
  endif()
  add_link_options(-fuse-ld=lld)
endif()

# Without debug information the compiler writes the same code (GCC keeps
# -g from changing it), and the program's optimised sources compile in some
# 40 % less CPU: what the tests run is what ships.
if(NOT DDT_DEBUG_INFO)
  foreach(_config RELWITHDEBINFO DEBUG)
    string(REGEX REPLACE "(^| )-g[0-9]?( |$)" " " CMAKE_CXX_FLAGS_${_config} "${CMAKE_CXX_FLAGS_${_config}}")
  endforeach()
endif()

# -gsplit-dwarf leaves the debug information in the objects' .dwo files:
# the linker copies none of it, the debugger still finds it.
if(DDT_SPLIT_DWARF AND DDT_DEBUG_INFO)
  add_compile_options($<$<CONFIG:RelWithDebInfo,Debug>:-gsplit-dwarf>)
endif()

find_program(CCACHE_PROGRAM ccache)
if(CCACHE_PROGRAM)
  set(CMAKE_CXX_COMPILER_LAUNCHER "${CCACHE_PROGRAM}")
endif()

# The tests' own sources (every target built only from tests/) compiled by
# another compiler, clang++ (the test command's build): the program's
# libraries and programs stay GCC's, at -O2 as they ship, and the tests that
# run them compile in about half the CPU (a unity file of eight line-window
# tests: 30 s with GCC 12, 16.5 s with clang 14). Both compilers use
# libstdc++, so the objects link together; the link stays GCC's.
set(DDT_TEST_CXX "" CACHE FILEPATH "Compiler of the tests' own sources (clang++); empty: the program's compiler")
if(DDT_TEST_CXX)
  execute_process(COMMAND "${DDT_TEST_CXX}" --version OUTPUT_VARIABLE _ddt_test_cxx_versione
                  RESULT_VARIABLE _ddt_test_cxx_esito ERROR_QUIET)
  if(NOT _ddt_test_cxx_esito EQUAL 0 OR NOT _ddt_test_cxx_versione MATCHES "clang")
    message(FATAL_ERROR "DDT_TEST_CXX=${DDT_TEST_CXX}: not a clang++ that runs")
  endif()
  if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    message(FATAL_ERROR "DDT_TEST_CXX: the program's compiler is GCC's, whose flags scripts/compilatore_test.sh translates")
  endif()
endif()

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

# Whether the using-directives `a` ("x,y"; "-" none) are all among `b`'s.
function(_ddt_contiene out a b)
  string(REPLACE "," ";" _a "${a}")
  string(REPLACE "," ";" _b "${b}")
  set(_si ON)
  foreach(_x ${_a})
    if(NOT _x STREQUAL "-" AND NOT _x IN_LIST _b)
      set(_si OFF)
      break()
    endif()
  endforeach()
  set(${out} ${_si} PARENT_SCOPE)
endfunction()

# Whether one of the names after `parole` stands among its words (" a b ").
function(_ddt_nomina out parole)
  set(_si OFF)
  foreach(_n ${ARGN})
    string(FIND "${parole}" " ${_n} " _pos)
    if(NOT _pos EQUAL -1)
      set(_si ON)
      break()
    endif()
  endforeach()
  set(${out} ${_si} PARENT_SCOPE)
endfunction()

# Sources compiled alone as before.
set(DDT_UNITY_ALONE
    # GCC 12 sees, in a larger file, a string concatenation writing past
    # its buffer (a false -Warray-bounds).
    src/services/VerifCaricoPartita.cpp
    # Finds its data beside its own path (__FILE__), which a unity file
    # would make relative.
    tests/platform/dati/SchemaTest.cpp)

# A target's sources in unity files of up to DDT_UNITY_BATCH, written by us
# rather than by CMake's UNITY_BUILD so that no source has to change for
# it: two sources that define the same name at namespace scope (in an
# anonymous namespace or not) or name the same test suite go to different
# files. A helper every source wants (the `FC()` of FunzioniComuni.h,
# `vb::Uguale` and `vb::Vuoto` of Confronti.h, `vb::ChiudiComunque` of
# Chiusura.h) is therefore declared once in its header, not copied into
# each source. Sources are taken in the target's order, so one folder's
# files go together. A using-directive stays in
# force for the sources after it, so a file holds only sources whose
# directives nest (none; `dati::demo`; `dati::demo` and `ui`), those with
# fewer first: each source sees only its own. (Keeping apart any two
# sources whose directives differed made 157 files where this makes 144.)
#
# What still needs the reading, December 2026 (572 sources): 184 share a
# namespace-scope name with another source of their folder. Most are a
# file's own small helpers (`Nome`; a window's layout constants `kLargh`,
# `kAlt`; a test's `Leggi`, `Scrivi`, `Attendi`; `Testo`, a value's text,
# one line in 19 sources in two meanings, a Missing value empty or an
# error, and in others a menu answer's or an ini line's text), and
# test suites instantiated under the same name in several files (`Motori`,
# 31 files, the engines' parameter). 133 sources have using-directives and
# 201 using-declarations (a shared helper taken by name, `using vb::Uguale;`),
# which stay in force for the sources after them. Without the reading every
# unity file would need those names made unique by hand.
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
    list(LENGTH _using _livello)
    string(JOIN "," _mie_using ${_using})
    if(_mie_using STREQUAL "")
      set(_mie_using "-")
    endif()
    # The names no other source of its file may define.
    set(_fissi ${_nomi} ${_suite})
    set(_scelto "")
    set(_g 0)
    while(_g LESS _gruppi)
      set(_libero OFF)
      if(_quanti_${_g} LESS DDT_UNITY_BATCH)
        set(_libero ON)
        set(_piu OFF)
        set(_meno OFF)
        foreach(_u IN LISTS _using_${_g})
          _ddt_contiene(_sotto "${_mie_using}" "${_u}")
          _ddt_contiene(_sopra "${_u}" "${_mie_using}")
          if(NOT _sotto AND NOT _sopra)
            set(_libero OFF)
            break()
          elseif(NOT _sotto)
            set(_piu ON)
          elseif(NOT _sopra)
            set(_meno ON)
          endif()
        endforeach()
        # A name the source with fewer directives defines, written in the
        # one with more, may there have meant the namespace's own
        # (`Istruzione` of `sql` against a file's own).
        if(_libero AND _piu)
          _ddt_nomina(_usato "${_testo_s}" ${_tutti_${_g}})
          if(_usato)
            set(_libero OFF)
          endif()
        endif()
        if(_libero AND _meno)
          _ddt_nomina(_usato "${_parole_${_g}}" ${_nomi})
          if(_usato)
            set(_libero OFF)
          endif()
        endif()
      endif()
      if(_libero)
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
      set(_using_${_scelto} "")
      set(_livelli_${_scelto} 0)
      math(EXPR _gruppi "${_gruppi} + 1")
    endif()
    # Named from the unity file's folder: the text of a unity file, hashed
    # by the compiler cache, is then the same in every clone.
    file(RELATIVE_PATH _da_unity "${CMAKE_BINARY_DIR}/unity" "${_abs}")
    string(APPEND _testo_${_scelto}_${_livello} "#include \"${_da_unity}\"\n")
    list(APPEND _using_${_scelto} "${_mie_using}")
    if(_livello GREATER _livelli_${_scelto})
      set(_livelli_${_scelto} ${_livello})
    endif()
    math(EXPR _quanti_${_scelto} "${_quanti_${_scelto}} + 1")
    list(APPEND _tutti_${_scelto} ${_nomi})
    list(APPEND _dich_${_scelto} ${_dich})
    string(APPEND _parole_${_scelto} "${_testo_s}")
  endforeach()
  set(_g 0)
  while(_g LESS _gruppi)
    set(_file "${CMAKE_BINARY_DIR}/unity/${target}_${_g}.cpp")
    # Fewer using-directives first: each source then sees only its own.
    set(_testo "")
    foreach(_l RANGE ${_livelli_${_g}})
      string(APPEND _testo "${_testo_${_g}_${_l}}")
    endforeach()
    # Written only when it changes, so that a configure rebuilds nothing.
    file(CONFIGURE OUTPUT "${_file}"
         CONTENT "// ${target}: sources compiled as one (cmake/BuildSpeed.cmake).\n${_testo}" @ONLY)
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

  # Targets built only from the tests' sources: their own compiler, when
  # one is given (DDT_TEST_CXX above), through scripts/compilatore_test.sh,
  # which CMake puts before the command as it does the compiler cache.
  if(DDT_TEST_CXX)
    foreach(_t ${_compilati})
      get_target_property(_sorgenti ${_t} SOURCES)
      set(_dei_test ON)
      foreach(_s ${_sorgenti})
        if(NOT IS_ABSOLUTE "${_s}")
          set(_s "${CMAKE_SOURCE_DIR}/${_s}")
        endif()
        string(FIND "${_s}" "${CMAKE_SOURCE_DIR}/tests/" _pos)
        if(NOT _pos EQUAL 0)
          set(_dei_test OFF)
          break()
        endif()
      endforeach()
      if(_dei_test)
        set_property(TARGET ${_t} PROPERTY CXX_COMPILER_LAUNCHER
                     "${CMAKE_SOURCE_DIR}/scripts/compilatore_test.sh" "${DDT_TEST_CXX}" ${CCACHE_PROGRAM} --)
      endif()
    endforeach()
  endif()

  if(DDT_UNITY)
    foreach(_t ${_compilati})
      _ddt_unity(${_t})
    endforeach()
  endif()

  # A test's backtrace keeps its lines; the test's locals are rarely what
  # one looks at, and their debug information is a third of its compile.
  # A test's own code is assertions and set-up, run once: what it measures
  # and drives is the libraries' code, optimised as the program's. Its
  # optimisation is half of its compile, and the tests are half of the
  # build (bench/studies/two-commands.md).
  foreach(_t ${_compilati})
    _ddt_raggiunge(_gtest ${_t} GTest::gtest)
    if(NOT _gtest)
      continue()
    endif()
    if(DDT_TEST_DEBUG_LINES AND DDT_DEBUG_INFO)
      target_compile_options(${_t} PRIVATE $<$<CONFIG:RelWithDebInfo,Debug>:-g1>)
    endif()
    if(DDT_TEST_NO_OPT)
      target_compile_options(${_t} PRIVATE -O0)
    endif()
  endforeach()
endfunction()
