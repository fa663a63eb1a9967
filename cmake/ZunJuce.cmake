# The JUCE modules, compiled once into one static library that every JUCE-based target links.
# Linking juce::juce_* into several targets of one final link would compile JUCE several times
# and duplicate its symbols.
add_library(zun_juce STATIC)

target_link_libraries(zun_juce
    PRIVATE
        juce::juce_audio_processors     # brings audio_basics, gui_extra, gui_basics, graphics,
                                        # data_structures, events and core
    PUBLIC
        juce::juce_recommended_config_flags
        juce::juce_recommended_lto_flags)

# Debian unbundles zlib, libpng and libjpeg.
find_package(ZLIB REQUIRED)
target_link_libraries(zun_juce PUBLIC juce::pkgconfig_JUCE_IMG_LINUX_DEPS ZLIB::ZLIB)

target_compile_definitions(zun_juce
    PUBLIC
        JUCE_WEB_BROWSER=0
        JUCE_USE_CURL=1                 # the update check speaks HTTPS
        JUCE_MODAL_LOOPS_PERMITTED=1    # tests pump the message loop themselves
        JUCE_DISPLAY_SPLASH_SCREEN=0
        JUCE_STANDALONE_APPLICATION=0
        JUCE_USE_FLAC=0
        JUCE_USE_OGGVORBIS=0
        JUCE_USE_MP3AUDIOFORMAT=0
        JUCE_PLUGINHOST_VST3=0
        JUCE_PLUGINHOST_LADSPA=0
        JUCE_PLUGINHOST_LV2=0
        # PluginHostType::isInAAXAudioSuite only answers when the processors module knows it
        # runs inside an AAX wrapper.
        JucePlugin_Build_AAX=1
    INTERFACE
        $<TARGET_PROPERTY:zun_juce,COMPILE_DEFINITIONS>)

target_include_directories(zun_juce INTERFACE
    $<TARGET_PROPERTY:zun_juce,INCLUDE_DIRECTORIES>)

find_package(PkgConfig REQUIRED)
pkg_check_modules(ZUN_CURL REQUIRED IMPORTED_TARGET libcurl)
target_link_libraries(zun_juce PUBLIC PkgConfig::ZUN_CURL)

set_target_properties(zun_juce PROPERTIES
    POSITION_INDEPENDENT_CODE ON
    VISIBILITY_INLINES_HIDDEN ON
    CXX_VISIBILITY_PRESET hidden)
