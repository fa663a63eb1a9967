// The plug-in side's string: an owned, growable byte string (lengths and positions count bytes).
#pragma once

#include "AAX_IString.h"

#include <string>

class AAX_CString : public AAX_IString
{
public:
    AAX_CString() = default;
    AAX_CString(const char* text); // implicit, as names are passed as literals; null gives the empty text
    AAX_CString(const AAX_CString& other) = default;
    AAX_CString(const AAX_IString& other);
    ~AAX_CString() override;

    AAX_CString& operator=(const AAX_CString& other);
    AAX_IString& operator=(const AAX_IString& other) override;
    AAX_IString& operator=(const char* text) override;

    uint32_t Length() const override;
    uint32_t MaxLength() const override; // always 4294967294
    const char* Get() const override;
    void Set(const char* text) override;

    const char* CString() const { return Get(); }
    void Clear();
    AAX_CString& Erase(uint32_t pos, uint32_t count);                      // requires pos <= Length()
    void SubString(uint32_t pos, uint32_t length, AAX_IString* out) const; // requires pos <= Length()
    AAX_CString& AppendNumber(double value, int precision);                // fixed notation, precision decimals
    bool ToDouble(double* out) const; // 0.0 and false when no number starts the text

    // As C strings: bytes up to the first NUL.
    bool operator==(const AAX_CString& other) const;
    bool operator!=(const AAX_CString& other) const;
    bool operator!=(const char* text) const;

    char& operator[](uint32_t index) { return mString[index]; } // requires index < Length()

private:
    std::string mString;
};
