# Fails when a source file includes a header of a layer above its own, or of a page beside its own.
#
#   cmake -DSRC=<folder holding the subsystem folders> [-DSTAMP=<file to touch>] -P CheckLayers.cmake
#
# Layers, lowest first: settings <- framework <- skin <- pages (buttons, dpi, advanced, dialogs)
# <- app. A folder may include its own headers and those of the layers below it. The pages stand
# side by side and never include each other: what one of them changes reaches the others through
# the settings session, and the dialogs they open come from their host (skin/PageHost.h), which the
# main window implements. The one exception is the DPI stage row, a control the basic page is
# made of. The resident
# monitor uses the settings model and the framework's kernel-object owners; the command-line tools
# use the settings model only; the monitor's command line (ctl) uses the model, the framework's
# kernel-object owners and the inspector's reader.
# Includes without a folder ("resource.h", system headers) are not layer includes.
set(layer_settings settings)
set(layer_framework settings framework)
set(layer_skin settings framework skin)
set(layer_pages settings framework skin buttons dpi advanced dialogs)
set(allowed_settings ${layer_settings})
set(allowed_framework ${layer_framework})
set(allowed_skin ${layer_skin})
set(allowed_buttons ${layer_skin} dpi buttons)
set(allowed_dpi ${layer_skin} dpi)
set(allowed_advanced ${layer_skin} advanced)
set(allowed_dialogs ${layer_skin} dialogs)
set(allowed_app ${layer_pages} app)
set(allowed_monitor settings framework monitor)
set(allowed_tools settings tools)
set(allowed_ctl settings framework tools ctl)
set(folders settings framework skin buttons dpi advanced dialogs app monitor tools ctl)

if(NOT SRC)
  message(FATAL_ERROR "CheckLayers: SRC not given")
endif()
set(violations "")
foreach(folder ${folders})
  file(GLOB_RECURSE files ${SRC}/${folder}/*.h ${SRC}/${folder}/*.cpp)
  foreach(f ${files})
    file(STRINGS ${f} lines REGEX "^[ \t]*#[ \t]*include[ \t]*\"[^\"/]+/")
    foreach(line ${lines})
      string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*\"([^\"/]+)/.*$" "\\1" target "${line}")
      list(FIND folders ${target} known)
      list(FIND allowed_${folder} ${target} ok)
      if(known GREATER -1 AND ok EQUAL -1)
        file(RELATIVE_PATH rel ${SRC} ${f})
        string(APPEND violations "  ${rel}: ${line}\n")
      endif()
    endforeach()
  endforeach()
endforeach()
if(violations)
  message(FATAL_ERROR "Includes that point to a layer above their own or to a page beside them:\n${violations}")
endif()
if(STAMP)
  file(TOUCH ${STAMP})
endif()
