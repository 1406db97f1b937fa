# The fuzz entries themselves, so that the kept inputs are replayed through the code the targets run.
file(GLOB fuzz_entries CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/fuzz/fuzz_*.cpp)
target_sources(${name} PRIVATE ${fuzz_entries})
target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR}/fuzz)
