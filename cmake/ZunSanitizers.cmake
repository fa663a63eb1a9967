# Build trees that run the same code under clang's sanitizers, and the fuzz targets.
#   ZUN_SANITIZE  empty (off), "address,undefined" or "thread": every target, JUCE included, is
#                 compiled and linked with these sanitizers.
#   ZUN_FUZZ      every target carries libFuzzer's coverage hooks and fuzz/ builds the harnesses.
# The options apply to the whole tree (add_compile_options), so this file is included before any
# target is made.
set(ZUN_SANITIZE "" CACHE STRING "Sanitizers for the whole tree (clang): address,undefined or thread")
option(ZUN_FUZZ "Build the libFuzzer harnesses, with coverage hooks in every target (clang)" OFF)

if(NOT ZUN_SANITIZE AND NOT ZUN_FUZZ)
    return()
endif()

if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    message(FATAL_ERROR "ZUN_SANITIZE and ZUN_FUZZ need clang (configure with CMAKE_CXX_COMPILER=clang++)")
endif()

if(ZUN_SANITIZE)
    set(zun_sanitize_flags -fsanitize=${ZUN_SANITIZE} -fno-omit-frame-pointer)
    if(ZUN_SANITIZE MATCHES "undefined")
        # Stop at the first report, so a test or a fuzz run fails instead of printing and going on.
        # What a stopping check cannot be told to let pass, JUCE's own, is left out when compiling.
        # The list is copied into the build tree and named relative to it (Ninja runs every command
        # there), so compiles of another clone of the same sources still hit the compiler cache.
        configure_file(${PROJECT_SOURCE_DIR}/tests/sanitizers/ignorelist.txt sanitizer-ignorelist.txt COPYONLY)
        list(APPEND zun_sanitize_flags -fno-sanitize-recover=undefined -fsanitize-ignorelist=sanitizer-ignorelist.txt)
    endif()
    add_compile_options(${zun_sanitize_flags})

    # The plug-in module is a shared library linked with --no-undefined and loaded into our host:
    # the runtime must then be the shared one, linked by the host and the module alike. Its folder
    # goes into every binary's search path, so tests and the build's own steps find it.
    execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-resource-dir
                    OUTPUT_VARIABLE zun_clang_resource_dir OUTPUT_STRIP_TRAILING_WHITESPACE)
    add_link_options(${zun_sanitize_flags} -shared-libsan "LINKER:-rpath,${zun_clang_resource_dir}/lib/linux")
endif()

if(ZUN_SANITIZE MATCHES "thread")
    # The loader runs the CPU-dispatch resolvers of the vector code before the thread sanitizer has
    # started, and the function-entry hook they would call then crashes. Those files go without
    # entry and exit hooks: their frames are missing from race reports, their memory accesses are
    # still checked.
    function(zun_tsan_without_entry_hooks)
        foreach(folder_and_file IN ITEMS "platform/vdsp;vDSPVector.cpp" "audio/dsp;VectorKernels.cpp")
            list(GET folder_and_file 0 folder)
            list(GET folder_and_file 1 file)
            if(EXISTS ${PROJECT_SOURCE_DIR}/${folder}/${file})
                set_property(SOURCE ${PROJECT_SOURCE_DIR}/${folder}/${file} DIRECTORY ${PROJECT_SOURCE_DIR}/${folder}
                             APPEND PROPERTY COMPILE_OPTIONS -mllvm -tsan-instrument-func-entry-exit=0)
            endif()
        endforeach()
    endfunction()
    cmake_language(DEFER DIRECTORY ${PROJECT_SOURCE_DIR} CALL zun_tsan_without_entry_hooks)
endif()

if(ZUN_FUZZ)
    add_compile_options(-fsanitize=fuzzer-no-link)
endif()
