# The fuzz entries themselves, so that the kept inputs are replayed through the code the targets run.
file(GLOB fuzz_entries CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/fuzz/fuzz_*.cpp)
target_sources(${name} PRIVATE ${fuzz_entries})
target_link_libraries(${name} PRIVATE FolianDesign TabulonDesign)
target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR}/fuzz)
# Where the kept inputs lie when the test runs outside ctest. Only here, so that no other unit hashes the
# clone's path and ccache serves every other test to a second clone.
target_compile_definitions(${name} PRIVATE FOLIAN_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
