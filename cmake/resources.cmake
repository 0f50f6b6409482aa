# Windows resources: string table, pictures, manifest and version information, compiled once
# for the program and the test program. The pictures are drawn by resources/draw_pictures.py;
# the generated files are kept in the repository.
set(PROGRAM_RESOURCES)
if(WIN32)
  set(resource_script ${CMAKE_SOURCE_DIR}/resources/completar-instalacion.rc)
  add_library(program_resources OBJECT ${resource_script})
  target_compile_definitions(program_resources PRIVATE
                             PROGRAM_VERSION_MAJOR=${PROJECT_VERSION_MAJOR}
                             PROGRAM_VERSION_MINOR=${PROJECT_VERSION_MINOR}
                             PROGRAM_VERSION_PATCH=${PROJECT_VERSION_PATCH})
  # windres reads these itself, so the build's include scan does not see them.
  set_property(SOURCE ${resource_script} APPEND PROPERTY OBJECT_DEPENDS
               ${CMAKE_SOURCE_DIR}/resources/string_table.def
               ${CMAKE_SOURCE_DIR}/resources/resource_ids.h
               ${CMAKE_SOURCE_DIR}/resources/program.ico
               ${CMAKE_SOURCE_DIR}/resources/tools.bmp
               ${CMAKE_SOURCE_DIR}/resources/completar-instalacion.manifest)
  set(PROGRAM_RESOURCES $<TARGET_OBJECTS:program_resources>)
endif()
