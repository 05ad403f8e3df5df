/*
 * Converts script source to a checked binary container and back. Encoding compiles to a stencil,
 * serializes it and prefixes a header; decoding verifies that header and the checksum before the
 * engine sees the payload, then instantiates the script. Encoding reports failure through a
 * pending exception, decoding through null alone.
 */
#include "scripting/javascript/bindings/jsc_container.h"

#include <js/CompilationAndEvaluation.h>
#include <js/CompileOptions.h>
#include <js/SourceText.h>
#include <js/Transcoding.h>
#include <js/experimental/JSStencil.h>

#include <cstring>

#include "scripting/javascript/bindings/jsb_checked_bytes.h"

static_assert(kJscHeaderSize % JS::BytecodeOffsetAlignment == 0,
              "the payload must stay aligned for the stencil decoder");

namespace {

constexpr char kMagic[4] = {'V', 'J', 'S', 'C'};

using jsb_checked_bytes::crcOf;
using jsb_checked_bytes::getU32;
using jsb_checked_bytes::putU32;

}  // namespace

std::string jsc_name_for_path(const std::string& path) {
    size_t slash = path.find_last_of('/');
    size_t start = slash == std::string::npos ? 0 : slash + 1;
    size_t dot = path.find_last_of('.');
    std::string name = path;
    // The comparison rules out dots in a directory and a leading dot: "res.old/main" has its dot
    // at 3 and its start at 8, ".hidden" has both at 0.
    if (dot != std::string::npos && dot > start) {
        name.erase(dot);
    }
    return name + ".jsc";
}

bool jsc_encode(JSContext* cx, const char* source, size_t length, const char* filename,
                std::vector<uint8_t>& out) {
    JS::CompileOptions options(cx);
    options.setFileAndLine(filename, 1);
    JS::SourceText<mozilla::Utf8Unit> text;
    // Borrowed means the text is not copied, so the caller's buffer must stay valid until
    // compilation is done.
    if (!text.init(cx, source, length, JS::SourceOwnership::Borrowed)) {
        return false;
    }
    RefPtr<JS::Stencil> stencil = JS::CompileGlobalScriptToStencil(cx, options, text);
    if (!stencil) {
        return false;
    }
    JS::TranscodeBuffer buffer;
    if (JS::EncodeStencil(cx, stencil, buffer) != JS::TranscodeResult::Ok) {
        // Encoding can fail without raising anything, and callers rely on an exception after
        // false.
        if (!JS_IsExceptionPending(cx)) {
            JS_ReportErrorUTF8(cx, "%s", "the compiled script cannot be encoded");
        }
        return false;
    }
    // The header stores the length in 32 bits, so a larger value would be cut by the cast below.
    if (buffer.length() > UINT32_MAX) {
        JS_ReportErrorUTF8(cx, "%s", "the compiled script is too large");
        return false;
    }
    out.assign(kJscHeaderSize, 0);
    std::memcpy(out.data(), kMagic, 4);
    putU32(out.data() + 4, kJscFormatVersion);
    putU32(out.data() + 8, static_cast<uint32_t>(buffer.length()));
    putU32(out.data() + 12, crcOf(buffer.begin(), buffer.length()));
    out.insert(out.end(), buffer.begin(), buffer.end());
    return true;
}

JSScript* jsc_decode(JSContext* cx, const uint8_t* data, size_t size, const char* filename) {
    if (data == nullptr || size < kJscHeaderSize || std::memcmp(data, kMagic, 4) != 0 ||
        getU32(data + 4) != kJscFormatVersion) {
        return nullptr;
    }
    uint32_t length = getU32(data + 8);
    // The size check above keeps the subtraction from wrapping. A container of 116 bytes must
    // state exactly 100; truncated, extended and empty payloads are rejected.
    if (length != size - kJscHeaderSize || length == 0 ||
        getU32(data + 12) != crcOf(data + kJscHeaderSize, length)) {
        return nullptr;
    }
    // The decoder reads the payload in place: give it an aligned copy, whatever buffer the bytes
    // came in.
    std::vector<uint8_t> payload(data + kJscHeaderSize, data + size);
    JS::CompileOptions options(cx);
    options.setFileAndLine(filename, 1);
    JS::DecodeOptions decodeOptions(options);
    JS::TranscodeRange range(payload.data(), payload.size());
    JS::Stencil* raw = nullptr;
    JS::TranscodeResult result = JS::DecodeStencil(cx, decodeOptions, range, &raw);
    if (result != JS::TranscodeResult::Ok || raw == nullptr) {
        if (raw) {
            JS::StencilRelease(raw);
        }
        JS_ClearPendingException(cx);
        return nullptr;
    }
    // Takes over the reference the decoder returned without adding another, so it is released
    // exactly once.
    RefPtr<JS::Stencil> stencil = already_AddRefed<JS::Stencil>(raw);
    JS::InstantiateOptions instantiateOptions(options);
    JSScript* script = JS::InstantiateGlobalStencil(cx, instantiateOptions, stencil);
    if (script == nullptr) {
        JS_ClearPendingException(cx);
    }
    return script;
}
