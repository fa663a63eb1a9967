#pragma once

#include <functional>
#include <string>

// This test program's stand-in for the C library's open(), rename(), renameat2() and fsync().
// While a PathUses lives, it counts the uses of one path (its openings, and renames of what it
// names to elsewhere) and can change what stands there just before one of them, as another
// program renaming a pipe into its place between a look and a use would: deterministically, at
// each use in turn. It sees whether each rename of a file into the path's place is followed by a
// sync of its folder. Meanwhile an opening of any path that would wait on a pipe (asked without
// O_NONBLOCK) is counted and made without waiting, so that a test sees it instead of hanging.
class PathUses
{
public:
    // `change` runs with the path just before its `use`-th use, counted from 1; 0: never.
    explicit PathUses(std::string path, int use = 0, std::function<void(const std::string&)> change = {});
    ~PathUses();

    PathUses(const PathUses&) = delete;
    PathUses& operator=(const PathUses&) = delete;

    bool changed() const;                 // the change ran: there was a use of that number
    int openedNoRegularFile() const;      // openings of the path that opened anything but a regular file
    int waitedOnAPipe() const;            // openings of any path that would have waited for a pipe's writer
    int renamedIntoPlace() const;         // files renamed into the path's place
    int renamedIntoPlaceUnsynced() const; // of them, those its folder was not synced after (before the next)
};
