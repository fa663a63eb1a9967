#include "AAX_CString.h"

#include <cstring>
#include <limits>
#include <locale>
#include <sstream>

AAX_CString::AAX_CString(const char* text) : mString(text != nullptr ? text : "") {}

// Another implementation (the host's) may answer Get with null; that copies as the empty text.
AAX_CString::AAX_CString(const AAX_IString& other) : AAX_CString(other.Get()) {}

AAX_CString::~AAX_CString() = default;

AAX_CString& AAX_CString::operator=(const AAX_CString& other)
{
    mString = other.mString;
    return *this;
}

AAX_IString& AAX_CString::operator=(const AAX_IString& other)
{
    const char* text = other.Get();
    mString = text != nullptr ? text : "";
    return *this;
}

AAX_IString& AAX_CString::operator=(const char* text)
{
    mString = text;
    return *this;
}

uint32_t AAX_CString::Length() const { return static_cast<uint32_t>(mString.size()); }

uint32_t AAX_CString::MaxLength() const { return std::numeric_limits<uint32_t>::max() - 1; }

const char* AAX_CString::Get() const { return mString.c_str(); }

void AAX_CString::Set(const char* text) { mString = text; }

void AAX_CString::Clear() { mString.clear(); }

AAX_CString& AAX_CString::Erase(uint32_t pos, uint32_t count)
{
    mString.erase(pos, count); // std::string clips count at the end
    return *this;
}

void AAX_CString::SubString(uint32_t pos, uint32_t length, AAX_IString* out) const
{
    out->Set(mString.substr(pos, length).c_str());
}

AAX_CString& AAX_CString::AppendNumber(double value, int precision)
{
    // Independent of the process's locale: the host reads a point as the decimal separator.
    std::ostringstream stream;
    stream.imbue(std::locale::classic());
    stream.setf(std::ios::fixed, std::ios::floatfield);
    stream.precision(precision);
    stream << value;
    mString += stream.str();
    return *this;
}

bool AAX_CString::ToDouble(double* out) const
{
    // Formatted input in the classic locale, whatever locale the process has set.
    std::istringstream stream(mString);
    stream.imbue(std::locale::classic());
    double value = 0.0;
    stream >> value;
    if (stream.fail())
    {
        *out = 0.0;
        return false;
    }
    *out = value;
    return true;
}

bool AAX_CString::operator==(const AAX_CString& other) const { return std::strcmp(Get(), other.Get()) == 0; }

bool AAX_CString::operator!=(const AAX_CString& other) const { return !(*this == other); }

bool AAX_CString::operator!=(const char* text) const { return std::strcmp(Get(), text) != 0; }
