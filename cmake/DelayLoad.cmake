# Import libraries that load a system library on the first call of one of its functions instead
# of at process start: the program then starts without loading (and initialising) what only a
# dialog, a click or an unusual skin picture needs. The functions of each library are listed in
# cmake/delayload/<name>.def; THRYMAX_DELAY_IMPORTS names the libraries made, to be linked before
# the ordinary import libraries (which still serve any function not listed, loaded at start).
find_program(THRYMAX_DLLTOOL NAMES ${TOOLCHAIN_PREFIX}-dlltool x86_64-w64-mingw32-dlltool dlltool
  REQUIRED)
set(THRYMAX_DELAY_IMPORTS "")
file(MAKE_DIRECTORY ${CMAKE_BINARY_DIR}/delayload)
foreach(name comdlg32 shell32 oleaut32)
  set(def ${CMAKE_SOURCE_DIR}/cmake/delayload/${name}.def)
  set(lib ${CMAKE_BINARY_DIR}/delayload/lib${name}_delayed.a)
  set_property(DIRECTORY ${CMAKE_SOURCE_DIR} APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${def})
  execute_process(COMMAND ${THRYMAX_DLLTOOL} --input-def ${def} --output-delaylib ${lib}
    RESULT_VARIABLE result ERROR_VARIABLE errors)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "dlltool could not make ${lib}: ${errors}")
  endif()
  list(APPEND THRYMAX_DELAY_IMPORTS ${lib})
endforeach()
# The loader that the delayed imports call on first use.
list(APPEND THRYMAX_DELAY_IMPORTS delayimp)
