#pragma once

#include "module/ScheduledSetting.h"

#include <cstdint>
#include <string>
#include <vector>

// One parameter value given on the command line: a normalised value, or a text for the effect
// to read with its own parser.
struct ParameterSetting
{
    std::string id;
    bool isText = false;
    double normalised = 0.0;
    std::string text;
};

// What the user asked zunhost to do.
struct HostCommand
{
    enum class Verb
    {
        describe,
        render,
        editor
    };

    Verb verb = Verb::describe;
    std::string module;

    // describe
    bool stemFormatAnswer = true; // false: as a host that does not say which channel formats it supports

    // render
    std::string inputPath;  // empty: the built-in test signal; "-": standard input
    std::string outputPath; // "-": standard output
    std::string type;       // the output's format as an extension without the dot; empty: the name's
    int bits = 0;           // the output's sample size; 0: its format's default
    std::string encoding;   // signed-integer or floating-point; empty: the format's default
    int blockSize = 512;
    std::vector<ParameterSetting> settings;  // in command-line order, before the first block
    std::vector<ScheduledSetting> scheduled; // in command-line order
    bool offline = false;
    std::string saveStatePath;
    std::string loadStatePath;

    // editor
    std::string screenshotPath;

    // When not empty, the help asked for with --help (or the version, with --version): nothing is
    // to be done but show it.
    std::string help;
};
