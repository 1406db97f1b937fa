target_link_libraries(${name} PRIVATE FolianGtk)
target_link_libraries(${name} PRIVATE FolianDesign)
