#pragma once

#include <string>
#include <system_error>

// Where a file's name leads: the one rule for telling whether two names reach one file, so that
// an output never replaces the input or another output, however each is written ("o.wav",
// "./o.wav", "$PWD/o.wav", "sub/../o.wav", a link to it), whether the file exists yet or not.
// Standard input and output ("-") are named by the place they were opened from (see
// StandardStream). A hard link is a place of its own: replacing one name leaves the other.
class FilePlace
{
public:
    // The name reached by following path's last name through symbolic links, one by one; the last
    // need not exist. error tells why it stopped short (a link that cannot be read, or too many).
    static std::string linkTarget(const std::string& path, std::error_code& error);

    // The absolute name of the file that path leads to: its folder with every link resolved and
    // its last name followed through links. A folder that does not exist is kept as written.
    static std::string of(const std::string& path);
};
