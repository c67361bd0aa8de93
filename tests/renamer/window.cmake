# Tests of the rename window and its file type commands.
qm_add_qtest(tst_rename_filters SOURCES tst_rename_filters.cpp LIBS qm_renamer_logic)
qm_add_qtest(tst_window_frmMain SOURCES tst_window_frmMain.cpp tst_window_fakes.h
  LIBS qm_renamer_ui qm_platform)

# Shows the window for screenshots; not run by CTest.
add_executable(show_rename_window show_rename_window.cpp)
target_link_libraries(show_rename_window PRIVATE qm_renamer_ui qm_platform)
