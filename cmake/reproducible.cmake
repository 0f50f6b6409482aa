# Reproducible builds: one commit gives byte-identical binaries wherever it is checked out and
# built. Paths in debug information and in __FILE__ are made relative to the source and build
# folders; the PE header gets no link time. (__DATE__ and __TIME__ follow SOURCE_DATE_EPOCH when
# it is set; the program uses neither.)
add_compile_options(-ffile-prefix-map=${CMAKE_SOURCE_DIR}=. -ffile-prefix-map=${CMAKE_BINARY_DIR}=build)
if(WIN32)
  add_link_options(-Wl,--no-insert-timestamp)
endif()
