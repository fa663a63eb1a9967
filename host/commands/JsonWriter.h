#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// Builds indented JSON text. Keys and values are written in the order they are given; the
// caller is trusted to nest begin and end calls properly and to give a key before each member.
class JsonWriter
{
public:
    JsonWriter& beginObject();
    JsonWriter& endObject();
    JsonWriter& beginArray();
    JsonWriter& endArray();

    JsonWriter& key (std::string_view name);
    JsonWriter& value (std::string_view text);
    JsonWriter& value (const char* text)  { return value (std::string_view (text)); }
    JsonWriter& value (std::int64_t number);
    JsonWriter& value (bool flag);

    const std::string& text() const noexcept  { return out; }

private:
    void beforeValue();
    void open (char bracket);
    void close (char bracket);
    void newLine();

    std::string out;
    std::vector<bool> hasMembers;   // one entry per open object or array
    bool afterKey = false;
};
