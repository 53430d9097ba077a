# `cmake --install`: the game, its content in a data folder, and what a desktop needs to list it
# (a .desktop entry, the icon, AppStream metadata). Included from CMakeLists.txt.
include(GNUInstallDirs)

set(TOBIRA_CONTENT_DIR "" CACHE PATH
    "Absolute folder the installed game reads its content from (empty: DATADIR/tobira/content, found relative to the binary)")
if(TOBIRA_CONTENT_DIR)
  set(tobira_content_dest "${TOBIRA_CONTENT_DIR}")
  target_compile_definitions(tobira PRIVATE TOBIRA_CONTENT_DIR="${TOBIRA_CONTENT_DIR}")
else()
  set(tobira_content_dest "${CMAKE_INSTALL_DATADIR}/tobira/content")
  # The binary finds its data from where it is, so the installed tree can move.
  file(RELATIVE_PATH tobira_content_from_bin "/${CMAKE_INSTALL_BINDIR}" "/${tobira_content_dest}")
  target_compile_definitions(tobira PRIVATE TOBIRA_CONTENT_FROM_BINARY="${tobira_content_from_bin}")
endif()

install(TARGETS tobira RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
# The generator stays in the source tree: the game reads only what it made.
install(DIRECTORY content/ DESTINATION ${tobira_content_dest} PATTERN tools EXCLUDE)
install(FILES packaging/tobira.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES content/icons/icon-512.png DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/512x512/apps
        RENAME tobira.png)
install(FILES content/icons/icon-192.png DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/192x192/apps
        RENAME tobira.png)
install(FILES content/icons/icon.svg DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps
        RENAME tobira.svg)
configure_file(packaging/tobira.metainfo.xml.in ${CMAKE_BINARY_DIR}/tobira.metainfo.xml @ONLY)
install(FILES ${CMAKE_BINARY_DIR}/tobira.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
