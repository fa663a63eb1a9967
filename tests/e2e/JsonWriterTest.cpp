#include "commands/JsonWriter.h"

#include <gtest/gtest.h>

TEST (JsonWriter, NestsIndentsAndEscapes)
{
    JsonWriter json;
    json.beginObject()
            .key ("name").value ("a \"quoted\"\\ line\n\x01")
            .key ("numbers").beginArray().value (std::int64_t { -20004 }).value (std::int64_t { 4294967295 }).endArray()
            .key ("empty").beginArray().endArray()
            .key ("nested").beginObject().key ("flag").value (true).endObject()
        .endObject();

    EXPECT_EQ (json.text(),
               "{\n"
               "  \"name\": \"a \\\"quoted\\\"\\\\ line\\n\\u0001\",\n"
               "  \"numbers\": [\n"
               "    -20004,\n"
               "    4294967295\n"
               "  ],\n"
               "  \"empty\": [],\n"
               "  \"nested\": {\n"
               "    \"flag\": true\n"
               "  }\n"
               "}\n");
}
