# The product's version, from the version resource of the tool (resources/Thrymax2.rc): its
# FILEVERSION as THRYMAX_VERSION_COMMAS ("2,0,0,0", for other version resources) and as
# THRYMAX_VERSION ("2.0.0.0", for file names and texts). A change to the resource configures again.
file(STRINGS ${CMAKE_SOURCE_DIR}/resources/Thrymax2.rc THRYMAX_VERSION_LINE REGEX "^FILEVERSION ")
string(REGEX REPLACE "^FILEVERSION ([0-9]+),([0-9]+),([0-9]+),([0-9]+).*" "\\1,\\2,\\3,\\4"
       THRYMAX_VERSION_COMMAS "${THRYMAX_VERSION_LINE}")
string(REPLACE "," "." THRYMAX_VERSION "${THRYMAX_VERSION_COMMAS}")
set_property(DIRECTORY ${CMAKE_SOURCE_DIR} APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
             ${CMAKE_SOURCE_DIR}/resources/Thrymax2.rc)
