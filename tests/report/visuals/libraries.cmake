# The number spelling is held against ICU's spellout rules, with the comparison of tools/spellout.
target_sources(${name} PRIVATE ${CMAKE_SOURCE_DIR}/tools/spellout/SpelloutCheck.cpp)
target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR}/tools/spellout)
target_link_libraries(${name} PRIVATE ICU::i18n ICU::uc)
