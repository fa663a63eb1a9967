# Warnings for our own targets (not for JUCE's sources, which carry their own).
add_library(zun_warnings INTERFACE)
target_compile_options(zun_warnings INTERFACE
    -Wall -Wextra -Wpedantic -Wshadow -Wnon-virtual-dtor -Woverloaded-virtual
    -Wno-missing-field-initializers)
