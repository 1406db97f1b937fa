target_link_libraries(${name} PRIVATE FolianDesign TabulonDesign)
