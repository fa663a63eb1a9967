# A framework source compiled with patches of ours: the installed file is copied into the build tree at
# configure time, with Unix line ends (the framework ships some sources with CR LF), and the patches are
# applied to the copy, in the order given, each to the result of the ones before. They were written
# against one framework version and must apply exactly (no fuzz), so another version stops the configure
# instead of building something half patched. The copy is only rewritten when its text changes, and the
# configure runs again when the source or a patch does.
#   zun_patched_source(<source> <destination> <patch>...)
find_program(ZUN_PATCH_PROGRAM patch REQUIRED)

function(zun_patched_source source destination)
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${source}" ${ARGN})

    get_filename_component(name "${destination}" NAME)
    set(work "${CMAKE_CURRENT_BINARY_DIR}/patching/${name}")
    file(READ "${source}" text)
    string(REPLACE "\r\n" "\n" text "${text}")
    file(WRITE "${work}" "${text}")

    foreach(patch IN LISTS ARGN)
        execute_process(
            COMMAND "${ZUN_PATCH_PROGRAM}" --batch --forward --fuzz=0 --reject-file=- --no-backup-if-mismatch
                    "${work}" -i "${patch}"
            RESULT_VARIABLE result
            OUTPUT_VARIABLE output
            ERROR_VARIABLE output)

        if(NOT result EQUAL 0)
            message(FATAL_ERROR
                "The patch ${patch} does not apply to the installed ${source}: it was written for JUCE 7.0.5 "
                "and this framework's file differs. Update the patch for this version.\n"
                "patch said:\n${output}")
        endif()
    endforeach()

    get_filename_component(folder "${destination}" DIRECTORY)
    file(MAKE_DIRECTORY "${folder}")
    file(COPY_FILE "${work}" "${destination}" ONLY_IF_DIFFERENT)
endfunction()
