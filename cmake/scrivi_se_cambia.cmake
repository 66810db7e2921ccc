# A file the build writes, rewritten only when its content changes, so
# that what includes it is not compiled again for nothing.
function(ddt_scrivi_se_cambia file contenuto)
  set(_vecchio "")
  if(EXISTS "${file}")
    file(READ "${file}" _vecchio)
  endif()
  if(NOT _vecchio STREQUAL contenuto)
    file(WRITE "${file}" "${contenuto}")
  endif()
endfunction()
