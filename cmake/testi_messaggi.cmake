# A window's message texts live in a data file beside its code,
# <Name>.testi, for the reader and the translator; the build writes from it
# the header the code includes, <Name>_Messaggi.h (its enum, its table of
# messaggi::Voce rows, Tabella and the order's static_assert: see
# platform/linguaggio/TestiMessaggi.h), under generati/ in the build folder.
#
# The file, line by line:
#   # ...            a comment: the first ones say what the texts are for
#                    (they head the header), later ones go with the text
#                    that follows them
#   enum MsgName     the enum's name (the table is kMsgName), once, before
#                    the texts
#   Name<TAB>text    a text and its name, in the enum's order; the text as
#                    the user reads it, %1 .. %9 for its variable parts, and
#                    \r \n \t \\ \x20 (a blank at its end) as in C++
#   (empty)          an empty line between groups of texts
#
# Run by the build when the file changes: the header is rewritten only when
# its content changes, so a comment's edit compiles nothing again.

include("${CMAKE_CURRENT_LIST_DIR}/scrivi_se_cambia.cmake")

# Stand-ins for the characters a CMake list would take for its own.
string(ASCII 1 _ddt_pv)
string(ASCII 2 _ddt_qa)
string(ASCII 3 _ddt_qc)

function(ddt_testi_messaggi sorgente uscita)
  file(READ "${sorgente}" _t)
  string(REPLACE "\r" "" _t "${_t}")
  string(REPLACE ";" "${_ddt_pv}" _t "${_t}")
  string(REPLACE "[" "${_ddt_qa}" _t "${_t}")
  string(REPLACE "]" "${_ddt_qc}" _t "${_t}")
  string(REGEX REPLACE "\n$" "" _t "${_t}")
  string(REPLACE "\n" ";" _righe "${_t}")
  file(RELATIVE_PATH _da "${CMAKE_SOURCE_DIR}" "${sorgente}")
  set(_testa "")
  set(_enum "")
  set(_nomi "")
  set(_righeTab "")
  set(_n 0)
  foreach(_r IN LISTS _righe)
    math(EXPR _n "${_n} + 1")
    string(REPLACE "${_ddt_pv}" ";" _r "${_r}")
    string(REPLACE "${_ddt_qa}" "[" _r "${_r}")
    string(REPLACE "${_ddt_qc}" "]" _r "${_r}")
    if(_r MATCHES "^#")
      string(REGEX REPLACE "^# ?" "" _c "${_r}")
      if(_c STREQUAL "")
        set(_c "//")
      else()
        set(_c "// ${_c}")
      endif()
      if(_enum STREQUAL "")
        string(APPEND _testa "${_c}\n")
      else()
        string(APPEND _righeTab "    ${_c}\n")
      endif()
    elseif(_r STREQUAL "")
      if(NOT _enum STREQUAL "")
        string(APPEND _righeTab "\n")
      endif()
    elseif(_r MATCHES "^enum ([A-Za-z_][A-Za-z0-9_]*)$")
      if(NOT _enum STREQUAL "")
        message(FATAL_ERROR "${_da}:${_n}: a second enum line")
      endif()
      set(_enum "${CMAKE_MATCH_1}")
    elseif(_r MATCHES "^([A-Za-z_][A-Za-z0-9_]*)\t(.*)$")
      if(_enum STREQUAL "")
        message(FATAL_ERROR "${_da}:${_n}: a text before the enum line")
      endif()
      set(_nome "${CMAKE_MATCH_1}")
      set(_testo "${CMAKE_MATCH_2}")
      string(REPLACE "\"" "\\\"" _testo "${_testo}")
      string(APPEND _nomi "  ${_nome},\n")
      string(APPEND _righeTab "    {.nome = ${_enum}::${_nome}, .testo = \"${_testo}\"},\n")
    else()
      message(FATAL_ERROR "${_da}:${_n}: neither a comment, nor \"enum Name\", nor a name, a tab and its text")
    endif()
  endforeach()
  if(_enum STREQUAL "")
    message(FATAL_ERROR "${_da}: no enum line")
  endif()
  string(REGEX REPLACE "\n\n+$" "\n" _righeTab "${_righeTab}")
  set(_h "#pragma once\n// Written by cmake/testi_messaggi.cmake from ${_da}: edit that file.\n//\n${_testa}")
  string(APPEND _h "#include \"platform/linguaggio/TestiMessaggi.h\"\n\nenum class ${_enum} {\n${_nomi}};\n\n")
  string(APPEND _h "inline constexpr messaggi::Voce<${_enum}> k${_enum}[] = {\n${_righeTab}};\n")
  string(APPEND _h "constexpr const auto& Tabella(${_enum}) { return k${_enum}; }\n")
  string(APPEND _h "static_assert(messaggi::InOrdine(k${_enum}));\n")
  string(APPEND _h "static_assert(messaggi::SenzaBuchi(k${_enum}), \"a text skips a %N\");\n")
  ddt_scrivi_se_cambia("${uscita}" "${_h}")
endfunction()

# Every src/**/<Name>.testi written as generati/**/<Name>_Messaggi.h by the
# build, not by the configure: a text edited rebuilds what includes its
# header and nothing else. Every target of ours links ddt_warnings, which
# waits for the headers, so none is compiled before them.
function(ddt_tutti_i_testi)
  file(GLOB_RECURSE _testi CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/src/*.testi")
  set(_intestazioni "")
  foreach(_f IN LISTS _testi)
    file(RELATIVE_PATH _rel "${CMAKE_SOURCE_DIR}/src" "${_f}")
    string(REGEX REPLACE "\\.testi$" "_Messaggi.h" _h "${_rel}")
    set(_uscita "${CMAKE_BINARY_DIR}/generati/${_h}")
    add_custom_command(
      OUTPUT "${_uscita}"
      COMMAND "${CMAKE_COMMAND}" "-DDDT_RADICE=${CMAKE_SOURCE_DIR}" "-DDDT_TESTI=${_f}"
              "-DDDT_USCITA=${_uscita}" -P "${CMAKE_CURRENT_FUNCTION_LIST_FILE}"
      DEPENDS "${_f}" "${CMAKE_CURRENT_FUNCTION_LIST_FILE}"
              "${CMAKE_CURRENT_FUNCTION_LIST_DIR}/scrivi_se_cambia.cmake"
      COMMENT "Texts of ${_rel}"
      VERBATIM)
    list(APPEND _intestazioni "${_uscita}")
  endforeach()
  add_custom_target(ddt_testi DEPENDS ${_intestazioni})
endfunction()

# Run by the build for one file (above).
if(CMAKE_SCRIPT_MODE_FILE STREQUAL CMAKE_CURRENT_LIST_FILE)
  set(CMAKE_SOURCE_DIR "${DDT_RADICE}")
  ddt_testi_messaggi("${DDT_TESTI}" "${DDT_USCITA}")
endif()
