# Access to the language library "lan.dll" (Windows only).
if(WIN32)
  target_sources(ui PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/LanguageLibrary.cpp
    ${CMAKE_CURRENT_LIST_DIR}/LanguageLibrary.h)
endif()
