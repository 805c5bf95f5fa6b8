# tarvolen_share_among_cores(target)
#
# Lets the target's loops share their work among the cores where OpenMP is
# there (GCC's libgomp; clang needs libomp). Without it they run on one
# thread with the same results, and the pragmas are ignored quietly.
function(tarvolen_share_among_cores target)
    find_package(OpenMP COMPONENTS CXX)
    if(OpenMP_CXX_FOUND)
        target_link_libraries(${target} PRIVATE OpenMP::OpenMP_CXX)
    else()
        target_compile_options(${target} PRIVATE -Wno-unknown-pragmas)
    endif()
endfunction()
