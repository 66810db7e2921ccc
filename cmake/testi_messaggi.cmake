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
#   lingue it en ..  the languages of a file whose texts are written in
#                    several (the printed page's headings), once, after the
#                    enum line and before the texts: each text then gives
#                    one column per language, in this order, a tab between
#                    them
#   didascalie      once, after the messages: the rows after it are the
#                    window's captions (labels, buttons, titles, tooltips,
#                    a grid's headings), which its own layout tests show;
#                    the header's PrimaDidascalia says where they start, so
#                    that the message layout check leaves them out
#   Name<TAB>text    a text and its name, in the enum's order; the text as
#                    the user reads it, %1 .. %9 for its variable parts, and
#                    \r \n \t \\ \x20 (a blank at its end) as in C++; under
#                    "lingue", Name<TAB>text<TAB>text.. , every column there
#                    and none empty, or the build stops
#   (empty)          an empty line between groups of texts
#
# A file with "lingue" gives the header, beside the table of the first
# language's texts that Testo reads, the table of every language's
# (k<Name>Lingue, rows of messaggi::Traduzioni, read by messaggi::TestoIn)
# and the languages' codes (kCodici<Name>), every column of a row asking
# for the same parts (static_assert).
#
# Run by the build when the file changes: the header is rewritten only when
# its content changes, so a comment's edit compiles nothing again.

include("${CMAKE_CURRENT_LIST_DIR}/scrivi_se_cambia.cmake")

# A language's column left empty is an empty element the count must see.
cmake_policy(SET CMP0007 NEW)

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
  set(_righeLingue "")
  set(_lingue "")
  set(_didascalie "")
  set(_righeTesti 0)
  set(_n 0)
  foreach(_r IN LISTS _righe)
    math(EXPR _n "${_n} + 1")
    set(_grezza "${_r}")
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
    elseif(_r MATCHES "^lingue( [a-z][a-z])+$")
      if(_enum STREQUAL "" OR NOT _lingue STREQUAL "" OR NOT _nomi STREQUAL "")
        message(FATAL_ERROR "${_da}:${_n}: \"lingue\" goes once, after the enum line and before the texts")
      endif()
      string(REGEX REPLACE "^lingue " "" _lingue "${_r}")
      string(REPLACE " " ";" _lingue "${_lingue}")
    elseif(_r STREQUAL "didascalie")
      if(_enum STREQUAL "" OR NOT _didascalie STREQUAL "")
        message(FATAL_ERROR "${_da}:${_n}: \"didascalie\" goes once, after the enum line")
      endif()
      set(_didascalie "${_righeTesti}")
    elseif(_r MATCHES "^([A-Za-z_][A-Za-z0-9_]*)\t(.*)$")
      if(_enum STREQUAL "")
        message(FATAL_ERROR "${_da}:${_n}: a text before the enum line")
      endif()
      set(_nome "${CMAKE_MATCH_1}")
      set(_testo "${CMAKE_MATCH_2}")
      if(NOT _lingue STREQUAL "")
        # The columns split on the line as read, its ';' still hidden (a
        # REGEX REPLACE would take "^" again after each match).
        string(FIND "${_grezza}" "\t" _tab)
        math(EXPR _tab "${_tab} + 1")
        string(SUBSTRING "${_grezza}" ${_tab} -1 _colonne)
        string(REPLACE "\t" ";" _colonne "${_colonne}")
        list(LENGTH _colonne _quante)
        list(LENGTH _lingue _servono)
        if(NOT _quante EQUAL _servono)
          message(FATAL_ERROR "${_da}:${_n}: ${_nome} has ${_quante} texts for the ${_servono} languages ${_lingue}")
        endif()
        set(_testi "")
        set(_i 0)
        foreach(_c IN LISTS _colonne)
          list(GET _lingue ${_i} _l)
          math(EXPR _i "${_i} + 1")
          string(REPLACE "${_ddt_pv}" ";" _c "${_c}")
          string(REPLACE "${_ddt_qa}" "[" _c "${_c}")
          string(REPLACE "${_ddt_qc}" "]" _c "${_c}")
          if(_c STREQUAL "")
            message(FATAL_ERROR "${_da}:${_n}: ${_nome} has no text in ${_l}")
          endif()
          if(_i EQUAL 1)
            set(_testo "${_c}")
          else()
            string(APPEND _testi ", ")
          endif()
          string(REPLACE "\"" "\\\"" _c "${_c}")
          string(APPEND _testi "\"${_c}\"")
        endforeach()
        string(APPEND _righeLingue "    {.nome = ${_enum}::${_nome}, .testi = {${_testi}}},\n")
      endif()
      string(REPLACE "\"" "\\\"" _testo "${_testo}")
      math(EXPR _righeTesti "${_righeTesti} + 1")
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
  if(_didascalie STREQUAL "")
    set(_didascalie "${_righeTesti}")
  endif()
  string(APPEND _h "// The rows from here on are the window's captions, not messages.\n")
  string(APPEND _h "constexpr std::size_t PrimaDidascalia(${_enum}) { return ${_didascalie}; }\n")
  if(NOT _lingue STREQUAL "")
    list(LENGTH _lingue _servono)
    list(JOIN _lingue "\", \"" _codici)
    string(APPEND _h "\n// Every language's texts, in the order of kCodici${_enum}.\n")
    string(APPEND _h "inline constexpr std::string_view kCodici${_enum}[] = {\"${_codici}\"};\n")
    string(APPEND _h "inline constexpr messaggi::Traduzioni<${_enum}, ${_servono}> k${_enum}Lingue[] = {\n${_righeLingue}};\n")
    string(APPEND _h "constexpr const auto& TabellaLingue(${_enum}) { return k${_enum}Lingue; }\n")
    string(APPEND _h "constexpr const auto& CodiciLingue(${_enum}) { return kCodici${_enum}; }\n")
    string(APPEND _h "static_assert(messaggi::InOrdine(k${_enum}Lingue));\n")
    string(APPEND _h "static_assert(messaggi::StessiSegnaposti(k${_enum}Lingue), \"a language's text asks for other parts\");\n")
  endif()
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
