#pragma once

#include <string>
#include <utility>
#include <vector>

// What an audio file says about its audio besides the samples, carried from input to output where
// the output's format can hold it: which speaker each channel feeds (libsndfile's channel map
// positions, empty when the file names none) and its text tags (libsndfile's string kinds:
// title, artist, comment, ...).
struct AudioMetadata
{
    std::vector<int> channelMap;
    std::vector<std::pair<int, std::string>> texts;
};
