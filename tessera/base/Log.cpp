#include "tessera/base/Log.h"

#include <cstdarg>
#include <cstdio>
#include <string>

#include "os/foundation/Log.h"

namespace tessera {

namespace {
// The formatting buffer, terminating zero included: longer messages are cut to 16383 characters.
constexpr std::size_t kMaxLogLength = 16 * 1024;
}  // namespace

void log(const char* format, ...) {
    char buffer[kMaxLogLength + 1] = {};
    va_list arguments;
    va_start(arguments, format);
    std::vsnprintf(buffer, kMaxLogLength, format, arguments);
    va_end(arguments);
    os::writeLog(os::LogStream::Out, std::string("Tessera: ") + buffer);
}

}  // namespace tessera
