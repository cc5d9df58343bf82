# One source for the manual page of every platform: a block of it that only
# one platform's users need runs from a line `.\" platform NAME` (posix or
# windows) to a line `.\" platform end`. trevant_platform_page writes OUT from
# IN with the blocks of PLATFORM kept, their marker lines dropped, every other
# block left out, and @VARIABLES@ replaced as configure_file does; OUT is
# rewritten only when it changes, and a change to IN configures again.
function(trevant_platform_page in out platform)
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${in}")
  # The text still to read always begins with the line end before it, so
  # that a marker line is always found as a line end and the marker.
  file(READ "${in}" rest)
  string(PREPEND rest "\n")
  set(marker ".\\\" platform ")
  set(ending "\n${marker}end\n")
  string(LENGTH "${ending}" ending_length)
  set(kept "")
  while(TRUE)
    string(FIND "${rest}" "\n${marker}" at)
    if(at EQUAL -1)
      string(SUBSTRING "${rest}" 1 -1 after)
      string(APPEND kept "${after}")
      break()
    endif()
    # Everything before the marker line is every platform's.
    string(SUBSTRING "${rest}" 1 ${at} before)
    string(APPEND kept "${before}")
    math(EXPR at "${at} + 1")
    string(SUBSTRING "${rest}" ${at} -1 rest)
    string(FIND "${rest}" "\n" eol)
    string(SUBSTRING "${rest}" 0 ${eol} line)
    string(SUBSTRING "${rest}" ${eol} -1 rest)
    string(REPLACE "${marker}" "" name "${line}")
    string(FIND "${rest}" "${ending}" end)
    if(NOT name MATCHES "^(posix|windows)$" OR end EQUAL -1)
      message(FATAL_ERROR "${in}: '${line}' opens no platform block that ends")
    endif()
    string(SUBSTRING "${rest}" 1 ${end} block)
    if(block MATCHES "(^|\n)\\.\\\\\" platform ")
      message(FATAL_ERROR "${in}: a platform block inside the '${name}' one")
    endif()
    if(name STREQUAL platform)
      string(APPEND kept "${block}")
    endif()
    math(EXPR end "${end} + ${ending_length} - 1")
    string(SUBSTRING "${rest}" ${end} -1 rest)
  endwhile()
  file(CONFIGURE OUTPUT "${out}" CONTENT "${kept}" @ONLY)
endfunction()
