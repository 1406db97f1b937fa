# Build helpers shared by every folder. A library is made of source folders, found by glob,
# so that adding a file needs no edit here.

function(folian_warnings target)
    target_compile_options(${target} PRIVATE
        -Wall -Wextra -Wpedantic -Wshadow=local -Wnon-virtual-dtor -Woverloaded-virtual
        -Wno-missing-field-initializers -ffp-contract=off)
    if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
        # GCC 12 reports bounds and overlap faults inside std::string that do not exist.
        target_compile_options(${target} PRIVATE -Wno-array-bounds -Wno-stringop-overflow -Wno-stringop-overread
            -Wno-restrict)
    endif()
    if(FOLIAN_WERROR)
        target_compile_options(${target} PRIVATE -Werror)
    endif()
endfunction()

function(folian_sanitize target)
    if(FOLIAN_SANITIZE STREQUAL "address")
        target_compile_options(${target} PRIVATE -fsanitize=address,undefined -fno-omit-frame-pointer
            -fno-sanitize-recover=undefined)
        target_link_options(${target} PUBLIC -fsanitize=address,undefined)
    elseif(FOLIAN_SANITIZE STREQUAL "thread")
        target_compile_options(${target} PRIVATE -fsanitize=thread -fno-omit-frame-pointer)
        target_link_options(${target} PUBLIC -fsanitize=thread)
    endif()
endfunction()

# Standard headers that nearly every unit includes, compiled once per library. They are named by
# their angle-bracket names, so that the precompiled header holds no path of the clone and ccache can
# hand a second clone what the first one compiled.
set(FOLIAN_PCH_HEADERS <algorithm> <cstdint> <cstring> <functional> <memory> <optional> <span> <string>
    <string_view> <utility> <vector>)

# The sources below the given folders of src/.
function(folian_sources out)
    set(files)
    foreach(folder IN LISTS ARGN)
        file(GLOB_RECURSE found CONFIGURE_DEPENDS
            ${CMAKE_SOURCE_DIR}/src/${folder}/*.cpp ${CMAKE_SOURCE_DIR}/src/${folder}/*.h
            ${CMAKE_SOURCE_DIR}/src/${folder}/*.inc)
        list(APPEND files ${found})
    endforeach()
    set(${out} ${files} PARENT_SCOPE)
endfunction()

# folian_library(NAME FOLDERS f... DEPENDS lib... [PCH])
# Builds NAME from the folders once, as objects, and links a shared and a static library from them.
function(folian_library name)
    cmake_parse_arguments(ARG "" "" "FOLDERS;DEPENDS" ${ARGN})
    folian_sources(sources ${ARG_FOLDERS})
    list(FILTER sources INCLUDE REGEX "\\.cpp$")
    if(NOT sources)
        return()
    endif()
    add_library(${name}Objects OBJECT ${sources})
    target_include_directories(${name}Objects PUBLIC
        $<BUILD_INTERFACE:${CMAKE_SOURCE_DIR}/src> $<INSTALL_INTERFACE:${CMAKE_INSTALL_INCLUDEDIR}/folian>)
    target_link_libraries(${name}Objects PUBLIC ${ARG_DEPENDS})
    target_precompile_headers(${name}Objects PRIVATE ${FOLIAN_PCH_HEADERS})
    folian_warnings(${name}Objects)
    folian_sanitize(${name}Objects)

    add_library(${name} SHARED $<TARGET_OBJECTS:${name}Objects>)
    add_library(${name}Static STATIC $<TARGET_OBJECTS:${name}Objects>)
    # The static library builds on the static forms of the project's own libraries.
    set(static_depends)
    foreach(dep IN LISTS ARG_DEPENDS)
        if(TARGET ${dep}Static)
            list(APPEND static_depends ${dep}Static)
        else()
            list(APPEND static_depends ${dep})
        endif()
    endforeach()
    foreach(lib ${name} ${name}Static)
        target_include_directories(${lib} PUBLIC
            $<BUILD_INTERFACE:${CMAKE_SOURCE_DIR}/src> $<INSTALL_INTERFACE:${CMAKE_INSTALL_INCLUDEDIR}/folian>)
        # The headers are C++20: a program that links a library compiles them so, whatever its own standard.
        target_compile_features(${lib} PUBLIC cxx_std_20)
        folian_sanitize(${lib})
    endforeach()
    target_link_libraries(${name} PUBLIC ${ARG_DEPENDS})
    target_link_libraries(${name}Static PUBLIC ${static_depends})
    set_target_properties(${name} PROPERTIES OUTPUT_NAME ${name} VERSION ${PROJECT_VERSION}
        SOVERSION ${PROJECT_VERSION_MAJOR})
    set_target_properties(${name}Static PROPERTIES OUTPUT_NAME ${name})
    add_library(Folian::${name} ALIAS ${name})
    set_property(GLOBAL APPEND PROPERTY FOLIAN_LIBRARIES ${name} ${name}Static)
endfunction()

# folian_program(NAME SOURCES... LIBS ...)
function(folian_program name)
    cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
    add_executable(${name} ${ARG_SOURCES})
    target_link_libraries(${name} PRIVATE ${ARG_LIBS})
    folian_warnings(${name})
    folian_sanitize(${name})
endfunction()

# The headers, the libraries and a CMake package. The GTK host is the package's component Gtk, in an export
# set of its own, so that a headless application finds the package without GTK:
#     find_package(Folian)                   Folian::FolianFramework, FolianHeadless, FolianRuntime, ...
#     find_package(Folian COMPONENTS Gtk)    also Folian::FolianGtk
function(folian_install_package)
    get_property(libs GLOBAL PROPERTY FOLIAN_LIBRARIES)
    if(NOT libs)
        return()
    endif()
    set(gtk_libs ${libs})
    list(FILTER gtk_libs INCLUDE REGEX "^FolianGtk")
    list(FILTER libs EXCLUDE REGEX "^FolianGtk")
    install(TARGETS ${libs} EXPORT FolianTargets
        LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR}
        ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR}
        INCLUDES DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/folian)
    install(EXPORT FolianTargets NAMESPACE Folian:: DESTINATION ${CMAKE_INSTALL_LIBDIR}/cmake/Folian)
    if(gtk_libs)
        install(TARGETS ${gtk_libs} EXPORT FolianGtkTargets
            LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR}
            ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR}
            INCLUDES DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/folian)
        install(EXPORT FolianGtkTargets NAMESPACE Folian:: DESTINATION ${CMAKE_INSTALL_LIBDIR}/cmake/Folian)
    endif()
    install(DIRECTORY ${CMAKE_SOURCE_DIR}/src/ DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/folian
        FILES_MATCHING PATTERN "*.h" PATTERN "*.inc")
    include(CMakePackageConfigHelpers)
    configure_package_config_file(${CMAKE_SOURCE_DIR}/cmake/FolianConfig.cmake.in
        ${CMAKE_BINARY_DIR}/FolianConfig.cmake INSTALL_DESTINATION ${CMAKE_INSTALL_LIBDIR}/cmake/Folian)
    write_basic_package_version_file(${CMAKE_BINARY_DIR}/FolianConfigVersion.cmake
        COMPATIBILITY SameMajorVersion)
    install(FILES ${CMAKE_BINARY_DIR}/FolianConfig.cmake ${CMAKE_BINARY_DIR}/FolianConfigVersion.cmake
        DESTINATION ${CMAKE_INSTALL_LIBDIR}/cmake/Folian)
    # pkg-config: the headless libraries in folian, the GTK host and the report add-on in files of their own,
    # as the package's component Gtk and its own targets are; the design-time plug-ins in none.
    set(pc_files folian tabulon)
    if(gtk_libs)
        list(APPEND pc_files folian-gtk)
    endif()
    # The prefix is found from where the file lies, so that the installed tree can be moved; the library
    # folder may be more than one level deep (lib/x86_64-linux-gnu under /usr).
    file(RELATIVE_PATH FOLIAN_PC_PREFIX "/${CMAKE_INSTALL_LIBDIR}/pkgconfig" "/")
    string(REGEX REPLACE "/$" "" FOLIAN_PC_PREFIX "${FOLIAN_PC_PREFIX}")
    foreach(pc IN LISTS pc_files)
        configure_file(${CMAKE_SOURCE_DIR}/cmake/${pc}.pc.in ${CMAKE_BINARY_DIR}/${pc}.pc @ONLY)
        install(FILES ${CMAKE_BINARY_DIR}/${pc}.pc DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig)
    endforeach()
endfunction()

# folian_install_programs(NAME...): programs that a user runs, installed to bin/, finding the libraries
# installed beside them.
function(folian_install_programs)
    foreach(program IN LISTS ARGN)
        if(TARGET ${program})
            set_target_properties(${program} PROPERTIES INSTALL_RPATH "$ORIGIN/../${CMAKE_INSTALL_LIBDIR}")
            install(TARGETS ${program} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
        endif()
    endforeach()
endfunction()
