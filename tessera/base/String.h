#pragma once
// An engine object wrapping a byte string (UTF-8 by convention, not checked), with numeric and
// boolean readings of its text.
#include <cstdarg>
#include <string>

#include "tessera/base/Clonable.h"
#include "tessera/base/Object.h"

namespace tessera {

class String : public Object, public Clonable {
public:
    // Size of the formatting buffer, terminating zero included; longer output is cut.
    static constexpr std::size_t kMaxFormatLength = 100 * 1024;

    String();
    explicit String(const char* text);
    explicit String(const std::string& text);
    ~String() override;

    // Formats printf-style and replaces the text; false (text unchanged) when the buffer cannot be
    // allocated.
    bool initWithFormatList(const char* format, va_list arguments)
        __attribute__((format(printf, 2, 0)));

    const char* getCString() const { return _text.c_str(); }
    unsigned int length() const { return static_cast<unsigned int>(_text.size()); }
    const std::string& getString() const { return _text; }

    // The C library's readings (atoi/atof); 0 for an empty text.
    int intValue() const;
    float floatValue() const;
    double doubleValue() const;
    // False for the empty text, exactly "0" and exactly "false"; true otherwise.
    bool boolValue() const;
    // strcmp of the text with `text`.
    int compare(const char* text) const;

    // True when `other` is a String with the same bytes.
    bool isEqual(const Object* other) override;
    void acceptVisitor(DataVisitor& visitor) override;
    String* clone() override;

    static String* create(const std::string& text);
    // Never null: an empty String when the buffer cannot be allocated.
    static String* createWithFormat(const char* format, ...) __attribute__((format(printf, 1, 2)));
    // The bytes up to the first zero byte (all of them when there is none); null for null bytes.
    static String* createWithData(const unsigned char* bytes, unsigned int length);
    // The whole file read through FileUtils; null when it cannot be read.
    static String* createWithContentsOfFile(const char* path);

private:
    std::string _text;
};

}  // namespace tessera
