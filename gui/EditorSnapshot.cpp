// Paints the editor, as a host would first show it, into a PNG file so it can be looked at
// without a host: zun_editor_snapshot OUT.png
#include <cstdio>
#include <cstdlib>

#include <juce_gui_basics/juce_gui_basics.h>

#include "gui/CvZunMusicAudioProcessorEditor.h"

int main(int argc, char** argv)
{
    if (argc != 2)
    {
        std::fprintf(stderr, "usage: %s OUT.png\n", argv[0]);
        return 2;
    }

    // The processor keeps a settings file in the user's folders: give it a throw-away home.
    const auto home = juce::File::getSpecialLocation(juce::File::tempDirectory)
                          .getChildFile("zun-editor-snapshot-" + juce::Uuid().toString());
    home.createDirectory();
    setenv("HOME", home.getFullPathName().toRawUTF8(), 1);
    unsetenv("XDG_CONFIG_HOME");

    bool written = false;
    {
        juce::ScopedJuceInitialiser_GUI juce;
        CvZunMusicAudioProcessor processor;
        processor.updateCheckDone = true;    // no network for a picture
        CvZunMusicAudioProcessorEditor editor(processor);

        // A signal playing, so the meter shows what it does.
        editor.levelMeter.setNumChannels(2);
        editor.levelMeter.setValue(0.35, 0);
        editor.levelMeter.setValue(0.5, 1);

        const auto image = editor.createComponentSnapshot(editor.getLocalBounds(), true, 1.0f);
        const juce::File out = juce::File::getCurrentWorkingDirectory().getChildFile(juce::String::fromUTF8(argv[1]));
        out.deleteFile();
        juce::FileOutputStream stream(out);
        juce::PNGImageFormat png;
        written = stream.openedOk() && png.writeImageToStream(image, stream);
        if (written)
            std::printf("editor picture written to %s\n", out.getFullPathName().toRawUTF8());
    }

    home.deleteRecursively();
    return written ? 0 : 1;
}
