/*
 * Builds string objects from text, printf formats, raw bytes and files, and reads their text back
 * as numbers or booleans. A file's bytes go through createWithData and from there through create,
 * so both factories cut the text at the first zero byte.
 */
#include "tessera/base/String.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>

#include "tessera/base/DataVisitor.h"
#include "tessera/platform/FileUtils.h"
#include "tessera/base/Create.h"

namespace tessera {

String::String() = default;

// Constructing a std::string from a null pointer is undefined, so null becomes the empty text.
String::String(const char* text) : _text(text != nullptr ? text : "") {}

String::String(const std::string& text) : _text(text) {}

String::~String() {
    _text.clear();
}

bool String::initWithFormatList(const char* format, va_list arguments) {
    char* buffer = static_cast<char*>(std::malloc(kMaxFormatLength));
    if (buffer == nullptr) {
        return false;
    }
    va_list copy;
    // vsnprintf consumes the list it is given; working on a copy leaves `arguments` usable for the
    // caller until its own va_end.
    va_copy(copy, arguments);
    int written = std::vsnprintf(buffer, kMaxFormatLength, format, copy);
    va_end(copy);
    if (written < 0) {
        // After a formatting error the buffer's content cannot be relied on, so the text becomes
        // empty, and the result is still true.
        buffer[0] = '\0';
    }
    _text = buffer;
    std::free(buffer);
    return true;
}

int String::intValue() const {
    return _text.empty() ? 0 : std::atoi(_text.c_str());
}

float String::floatValue() const {
    return _text.empty() ? 0.0f : static_cast<float>(std::atof(_text.c_str()));
}

double String::doubleValue() const {
    return _text.empty() ? 0.0 : std::atof(_text.c_str());
}

bool String::boolValue() const {
    // The comparison is exact: "False", "00" and " 0" all read as true.
    return !(_text.empty() || _text == "0" || _text == "false");
}

int String::compare(const char* text) const {
    return std::strcmp(_text.c_str(), text);
}

bool String::isEqual(const Object* other) {
    // The cast gives null for a null `other` as well as for another class, so both compare
    // unequal.
    const auto* text = dynamic_cast<const String*>(other);
    return text != nullptr && text->_text == _text;
}

void String::acceptVisitor(DataVisitor& visitor) {
    visitor.visit(this);
}

String* String::clone() {
    return create(_text);
}

String* String::create(const std::string& text) {
    return newAutoreleased<String>(text);
}

String* String::createWithFormat(const char* format, ...) {
    auto* string = newAutoreleased<String>();
    va_list arguments;
    va_start(arguments, format);
    string->initWithFormatList(format, arguments);
    va_end(arguments);
    return string;
}

String* String::createWithData(const unsigned char* bytes, unsigned int length) {
    if (bytes == nullptr) {
        return nullptr;
    }
    char* copy = new (std::nothrow) char[static_cast<std::size_t>(length) + 1];
    if (copy == nullptr) {
        return nullptr;
    }
    std::memcpy(copy, bytes, length);
    copy[length] = '\0';
    // The conversion to std::string stops at the first zero: the four bytes 'a', 'b', 0, 'c' give
    // "ab". The added terminator bounds it when the data holds none.
    String* string = create(copy);
    delete[] copy;
    return string;
}

String* String::createWithContentsOfFile(const char* path) {
    unsigned long size = 0;
    unsigned char* bytes = FileUtils::getInstance()->getFileData(path, "rb", &size);
    if (bytes == nullptr) {
        return nullptr;
    }
    String* string = createWithData(bytes, static_cast<unsigned int>(size));
    // The buffer is this function's to free, also when createWithData returned null; the string
    // holds its own copy.
    delete[] bytes;
    return string;
}

}  // namespace tessera
