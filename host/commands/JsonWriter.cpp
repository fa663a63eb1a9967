/*
 * Builds JSON text by appending to `out`. Every value goes through beforeValue, which writes the
 * comma and the indented new line; `hasMembers` holds one flag per open object or array, telling
 * whether a comma is needed and whether its closing bracket goes on a new line. `afterKey` keeps
 * the value that follows a key on the key's line.
 */
#include "JsonWriter.h"

#include <cstdio>

void JsonWriter::newLine()
{
    out += '\n';
    // Two spaces per open object or array.
    out.append (2 * hasMembers.size(), ' ');
}

void JsonWriter::beforeValue()
{
    // A value right after a key stays on the key's line, after ": ", with no comma.
    if (afterKey)
    {
        afterKey = false;
        return;
    }

    if (! hasMembers.empty())
    {
        // A comma goes before each member but the first.
        if (hasMembers.back())
            out += ',';

        hasMembers.back() = true;
        newLine();
    }
}

void JsonWriter::open (char bracket)
{
    beforeValue();
    out += bracket;
    hasMembers.push_back (false);
}

void JsonWriter::close (char bracket)
{
    const bool hadMembers = hasMembers.back();
    hasMembers.pop_back();

    // An empty object or array closes on its own line, as "{}" or "[]".
    if (hadMembers)
        newLine();

    out += bracket;

    // Closing the outermost value ends the text with a new line.
    if (hasMembers.empty())
        out += '\n';
}

JsonWriter& JsonWriter::beginObject()  { open ('{');  return *this; }
JsonWriter& JsonWriter::endObject()    { close ('}'); return *this; }
JsonWriter& JsonWriter::beginArray()   { open ('[');  return *this; }
JsonWriter& JsonWriter::endArray()     { close (']'); return *this; }

JsonWriter& JsonWriter::key (std::string_view name)
{
    // The key is written as a string value, so it gets the comma and the new line that its member
    // needs.
    value (name);
    out += ": ";
    afterKey = true;
    return *this;
}

JsonWriter& JsonWriter::value (std::string_view text)
{
    beforeValue();
    out += '"';

    for (const char c : text)
    {
        switch (c)
        {
            case '"':  out += "\\\""; break;
            case '\\': out += "\\\\"; break;
            case '\n': out += "\\n";  break;
            case '\r': out += "\\r";  break;
            case '\t': out += "\\t";  break;
            default:
                if (static_cast<unsigned char> (c) < 0x20)
                {
                    char escaped[8];
                    std::snprintf (escaped, sizeof (escaped), "\\u%04x", static_cast<unsigned> (c));
                    out += escaped;
                }
                else
                {
                    out += c;
                }
        }
    }

    out += '"';
    return *this;
}

JsonWriter& JsonWriter::value (std::int64_t number)
{
    beforeValue();
    out += std::to_string (number);
    return *this;
}

JsonWriter& JsonWriter::value (bool flag)
{
    beforeValue();
    out += flag ? "true" : "false";
    return *this;
}
