# Browser controls shared by the main windows: drive list, directory tree,
# file list, pattern field coupling and the file type commands.
# Logic (Qt Core only): what a directory shows, sorted and filtered.
add_library(qm_browser_logic STATIC
  ${CMAKE_CURRENT_LIST_DIR}/directory_lister.h
  ${CMAKE_CURRENT_LIST_DIR}/browser_filter_command.h
  ${CMAKE_CURRENT_LIST_DIR}/browser_listing.h ${CMAKE_CURRENT_LIST_DIR}/browser_listing.cpp
)
target_link_libraries(qm_browser_logic PUBLIC Qt6::Core qm_renamer_logic)

add_library(qm_browser STATIC
  ${CMAKE_CURRENT_LIST_DIR}/browser_drive_list.h ${CMAKE_CURRENT_LIST_DIR}/browser_drive_list.cpp
  ${CMAKE_CURRENT_LIST_DIR}/browser_directory_tree.h ${CMAKE_CURRENT_LIST_DIR}/browser_directory_tree.cpp
  ${CMAKE_CURRENT_LIST_DIR}/browser_file_list.h ${CMAKE_CURRENT_LIST_DIR}/browser_file_list.cpp
  ${CMAKE_CURRENT_LIST_DIR}/browser_coupling.h ${CMAKE_CURRENT_LIST_DIR}/browser_coupling.cpp
  ${CMAKE_CURRENT_LIST_DIR}/browser_filters.h ${CMAKE_CURRENT_LIST_DIR}/browser_filters.cpp
)
target_link_libraries(qm_browser PUBLIC qm_browser_logic qm_shell_ui qm_strings Qt6::Widgets)
