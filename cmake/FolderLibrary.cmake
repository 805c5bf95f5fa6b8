# tarvolen_folder_library(NAME [STATIC|INTERFACE] sources...)
#
# The library of one folder of src/. Its headers are included by folder,
# "<folder>/Name.h", and only by the targets that link it: the library's
# include root holds just a link to its own folder, so a header of a layer
# a target does not depend on cannot even be found.
function(tarvolen_folder_library name)
    add_library(${name} STATIC ${ARGN})
    get_filename_component(folder "${CMAKE_CURRENT_SOURCE_DIR}" NAME)
    set(root "${CMAKE_CURRENT_BINARY_DIR}/include-root")
    file(MAKE_DIRECTORY "${root}")
    if(NOT EXISTS "${root}/${folder}")
        file(CREATE_LINK "${CMAKE_CURRENT_SOURCE_DIR}" "${root}/${folder}" SYMBOLIC)
    endif()
    target_include_directories(${name} PUBLIC "${root}")
    target_link_libraries(${name} PUBLIC tarvolen_flags)
endfunction()
