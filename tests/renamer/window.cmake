# Tests of the file patterns, the browser and the rename window.
qm_add_qtest(tst_pattern_file_pattern SOURCES tst_pattern_file_pattern.cpp LIBS qm_renamer_logic)
qm_add_qtest(tst_browser_listing SOURCES tst_browser_listing.cpp LIBS qm_browser_logic qm_platform)
qm_add_qtest(tst_window_frmMain SOURCES tst_window_frmMain.cpp tst_window_fakes.h
  LIBS qm_renamer_ui qm_platform)

# Shows the window for screenshots; not run by CTest.
add_executable(show_rename_window show_rename_window.cpp)
target_link_libraries(show_rename_window PRIVATE qm_renamer_ui qm_platform)
