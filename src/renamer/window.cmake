# File patterns and the rename window's file type commands (logic), and the
# rename window itself.
target_sources(qm_renamer_logic PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/file_pattern.h ${CMAKE_CURRENT_LIST_DIR}/file_pattern.cpp
  ${CMAKE_CURRENT_LIST_DIR}/rename_filters.h ${CMAKE_CURRENT_LIST_DIR}/rename_filters.cpp
)
