# The help file lies beside the program, where the help viewer looks for it
# (the program is built at the top of the build tree). Copied at configure
# time; a change of the page configures again.
configure_file(${CMAKE_CURRENT_SOURCE_DIR}/help/Quillmark.html ${CMAKE_BINARY_DIR}/Quillmark.html COPYONLY)
