# The guide's samples are compiled as a reader pastes them: each section's samples, in order, open a source
# file of their own, followed by that section's tests (GuideSECTIONTest.h). The files are written again
# whenever the guide changes, at the next build. A section with a sample for a GTK window is linked with the
# GTK host and only compiled: the tests run without a display. Without the GTK host it is left out.
set(guide_samples ${CMAKE_CURRENT_BINARY_DIR}/guide)
execute_process(COMMAND bash ${folder}/guide-samples.sh ${CMAKE_SOURCE_DIR}/docs/guide.md ${guide_samples}
    RESULT_VARIABLE guide_result)
if(NOT guide_result EQUAL 0)
    message(FATAL_ERROR "The samples of docs/guide.md could not be written")
endif()
file(GLOB guide_tests CONFIGURE_DEPENDS ${folder}/Guide*Test.h)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
    ${CMAKE_SOURCE_DIR}/docs/guide.md ${folder}/guide-samples.sh)
file(GLOB guide_sources ${guide_samples}/*.cpp)
foreach(source IN LISTS guide_sources)
    file(STRINGS ${source} gtk_includes REGEX "^#include \"hosts/gtk/")
    if(gtk_includes AND NOT TARGET FolianGtk)
        list(REMOVE_ITEM guide_sources ${source})
    endif()
endforeach()
target_sources(${name} PRIVATE ${guide_sources})
if(TARGET FolianGtk)
    target_link_libraries(${name} PRIVATE FolianGtk)
endif()
