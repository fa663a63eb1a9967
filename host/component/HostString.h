/*
 * Backs the cross-boundary string with a std::string. Setting null stores empty text, and Set
 * keeps text of any length, while MaxLength only reports a fixed figure.
 */
#pragma once

#include <AAX_IString.h>

#include <string>

// The host's side of the string that crosses the module boundary.
class HostString : public AAX_IString
{
public:
    HostString() = default;
    explicit HostString(std::string textIn) : text(std::move(textIn)) {}

    uint32_t Length() const override { return static_cast<uint32_t>(text.size()); }
    uint32_t MaxLength() const override { return maxLength; }
    // The pointer stays valid only until the next Set or assignment.
    const char* Get() const override { return text.c_str(); }
    void Set(const char* newText) override { text = newText != nullptr ? newText : ""; }

    AAX_IString& operator=(const AAX_IString& other) override
    {
        // Copies the other string's text through Set, so a null result from Get also becomes empty
        // text.
        Set(other.Get());
        return *this;
    }

    AAX_IString& operator=(const char* newText) override
    {
        Set(newText);
        return *this;
    }

    const std::string& str() const noexcept { return text; }

private:
    static constexpr uint32_t maxLength = 0xFFFF;
    std::string text;
};
