# Warnings for our own targets (not for JUCE's sources, which carry their own). CI turns them into
# errors (scripts/test), so that no warning lands; a developer's build only shows them.
option(ZUN_WARNINGS_AS_ERRORS "Fail the build on any warning in our own code" OFF)

add_library(zun_warnings INTERFACE)
target_compile_options(zun_warnings INTERFACE
    -Wall -Wextra -Wpedantic -Wshadow -Wnon-virtual-dtor -Woverloaded-virtual
    -Wno-missing-field-initializers
    $<$<BOOL:${ZUN_WARNINGS_AS_ERRORS}>:-Werror>)
