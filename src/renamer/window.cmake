# The rename window's file type commands (logic), and the rename window itself.
target_sources(qm_renamer_logic PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/rename_filters.h ${CMAKE_CURRENT_LIST_DIR}/rename_filters.cpp
)

add_library(qm_renamer_ui STATIC
  ${CMAKE_CURRENT_LIST_DIR}/frmMain.h ${CMAKE_CURRENT_LIST_DIR}/frmMain.cpp
)
target_link_libraries(qm_renamer_ui PUBLIC qm_renamer_logic qm_browser qm_shell_ui qm_strings qm_media
  qm_sysinfo_ui Qt6::Widgets)
