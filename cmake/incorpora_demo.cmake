# Writes the C++ source that holds the demo company's data files
# (src/platform/dati/demo/*.txt) as texts, so that the program and the tests
# need no file at run time. Run by the build:
#   cmake -DCARTELLA=<folder of the .txt files> -DUSCITA=<.cpp to write> -P incorpora_demo.cmake
# The source is rewritten only when its content changes.
file(GLOB _file "${CARTELLA}/*.txt")
list(SORT _file)
set(_cpp "// Written by cmake/incorpora_demo.cmake from src/platform/dati/demo: edit those files.\n")
string(APPEND _cpp "#include \"platform/dati/DittaDemo.h\"\n\nnamespace dati {\n\nnamespace {\n\n")
string(APPEND _cpp "const FileDemo kFile[] = {\n")
foreach(_f IN LISTS _file)
  get_filename_component(_nome "${_f}" NAME)
  file(READ "${_f}" _testo)
  string(FIND "${_testo}" ")ddtdemo\"" _chiusura)
  if(NOT _chiusura EQUAL -1)
    message(FATAL_ERROR "${_f} contiene la chiusura del testo incorporato")
  endif()
  string(APPEND _cpp "    {\"${_nome}\", R\"ddtdemo(${_testo})ddtdemo\"},\n")
endforeach()
string(APPEND _cpp "};\n\n}  // namespace\n\n")
string(APPEND _cpp "std::span<const FileDemo> FileDittaDemo() { return kFile; }\n\n}  // namespace dati\n")
include("${CMAKE_CURRENT_LIST_DIR}/scrivi_se_cambia.cmake")
ddt_scrivi_se_cambia("${USCITA}" "${_cpp}")
