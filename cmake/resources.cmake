# Windows resources: string table, pictures, manifest and version information.
set(PROGRAM_RESOURCES)
if(WIN32)
  set(PROGRAM_RESOURCES ${CMAKE_SOURCE_DIR}/resources/completar-instalacion.rc)
endif()
