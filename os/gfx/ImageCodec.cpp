/*
 * Turns PNG, JPEG and TIFF bytes into one RGBA layout, and pixel rows back into PNG or JPEG. The
 * public decode call picks a decoder from the first bytes; each decoder has its library read the
 * header, checks the claimed size against the shared limit and only then allocates the pixels.
 * Failures come back as an empty result, for decoding with a reason. libjpeg and the PNG writer
 * report errors by longjmp, so their state is kept where the cleanup can still reach it after a
 * jump.
 */
#include "os/gfx/ImageCodec.h"

#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>

// jpeglib.h needs FILE declared first.
#include <jpeglib.h>
#include <jerror.h>
#include <png.h>
#include <tiffio.h>

#include "os/foundation/Settings.h"

namespace os::gfx {

namespace {

// 67,108,864 pixels, which take 256 MiB at four bytes each.
constexpr std::uint64_t kDefaultMaxPixels = 8192ull * 8192ull;
constexpr std::uint64_t kMaxSide = 65535;

// The 127 makes the division round to nearest instead of down. For c = 200 and a = 128: 25600 +
// 127 = 25727, and 25727 / 255 gives 100. The largest case, 255 and 255, gives 255, so the result
// fits a byte.
std::uint8_t premultiply(std::uint8_t c, std::uint8_t a) {
  return static_cast<std::uint8_t>((static_cast<unsigned>(c) * a + 127) / 255);
}

// Must run once per bitmap, as a second pass would darken the colours again. Opaque pixels are
// skipped because multiplying by 255 changes nothing; alpha 0 turns the colours to 0.
void premultiplyRows(Bitmap& b) {
  std::uint8_t* p = b.rgba.data();
  const std::size_t n = b.rgba.size() / 4;
  for (std::size_t i = 0; i < n; ++i, p += 4) {
    const std::uint8_t a = p[3];
    if (a == 255) continue;
    p[0] = premultiply(p[0], a);
    p[1] = premultiply(p[1], a);
    p[2] = premultiply(p[2], a);
  }
}

// ---- PNG ----

// Why a claimed size is refused.
std::string sizeRefusal(std::uint64_t width, std::uint64_t height) {
  return std::to_string(width) + "x" + std::to_string(height) + " pixels is beyond the limit (at most " +
         std::to_string(kMaxSide) + " a side and " + std::to_string(maxImagePixels()) +
         " pixels, setting gfx.maxImagePixels)";
}

std::optional<Bitmap> decodePng(const std::uint8_t* data, std::size_t size, std::string& why) {
  // libpng's simplified reader needs the structure zeroed and its version set before the first
  // call.
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_memory(&image, data, size)) {
    why = std::string("PNG: ") + image.message;
    return std::nullopt;
  }
  if (!acceptableImageSize(image.width, image.height)) {
    why = sizeRefusal(image.width, image.height);
    png_image_free(&image);
    return std::nullopt;
  }
  Bitmap b;
  b.width = static_cast<int>(image.width);
  b.height = static_cast<int>(image.height);
  // Read before the next assignment to format: until then it describes the file, afterwards the
  // layout asked of libpng, which has an alpha channel in any case.
  b.hasAlpha = (image.format & PNG_FORMAT_FLAG_ALPHA) != 0;
  image.format = PNG_FORMAT_RGBA;
  b.rgba.assign(PNG_IMAGE_SIZE(image), 0);
  // A row stride of 0 means packed rows. The null background is enough because the output keeps
  // its alpha, so nothing has to be composited.
  if (!png_image_finish_read(&image, nullptr, b.rgba.data(), 0, nullptr)) {
    why = std::string("PNG: ") + image.message;
    png_image_free(&image);
    return std::nullopt;
  }
  if (b.hasAlpha) {
    premultiplyRows(b);
    b.premultiplied = true;
  }
  return b;
}

// The pointer libpng hands back is the vector given to png_set_write_fn, which grows with every
// chunk of output.
void appendPngData(png_structp png, png_bytep data, png_size_t length) {
  auto* out = static_cast<std::vector<std::uint8_t>*>(png_get_io_ptr(png));
  out->insert(out->end(), data, data + length);
}
// Passed in place of null, for which libpng would install its stdio flush and treat the vector as
// a FILE.
void flushNothing(png_structp) {}

// ---- JPEG ----

struct JpegError {
  // Must stay the first member: the callbacks get a pointer to mgr and cast it to the whole
  // structure.
  jpeg_error_mgr mgr;
  std::jmp_buf jump;
  bool truncated;  // the data ended early (libjpeg only warns and pads the rest)
  char reason[JMSG_LENGTH_MAX];  // libjpeg's text of the error that ended it
};

// libjpeg requires that its error exit does not return. The text is formatted before the jump,
// while the details of the error are still at hand, and the setjmp branch of the running decode or
// encode takes over.
void jpegFail(j_common_ptr info) {
  auto* err = reinterpret_cast<JpegError*>(info->err);
  err->mgr.format_message(info, err->reason);
  std::longjmp(err->jump, 1);
}
// Negative levels are warnings, the others trace messages. Only the premature end of data is
// recorded; decoding goes on after other warnings.
void jpegWarning(j_common_ptr info, int level) {
  auto* err = reinterpret_cast<JpegError*>(info->err);
  if (level < 0 && err->mgr.msg_code == JWRN_JPEG_EOF) err->truncated = true;
}
void jpegNoMessage(j_common_ptr) {}

// Has to run before the libjpeg object is created, since creation itself can fail through these
// handlers. jpeg_std_error fills in the whole table, so the replacements come after it.
void installJpegErrors(JpegError& err, jpeg_common_struct* info) {
  info->err = jpeg_std_error(&err.mgr);
  err.mgr.error_exit = jpegFail;
  err.mgr.emit_message = jpegWarning;
  err.truncated = false;
  err.reason[0] = '\0';
  err.mgr.output_message = jpegNoMessage;
}

// Everything that must survive a longjmp lives outside the function that calls setjmp.
struct JpegDecode {
  jpeg_decompress_struct info{};
  JpegError err{};
  Bitmap bitmap;
  std::vector<std::uint8_t> row;
};

// Returns false with the reason in why. It leaves the libjpeg object to the caller, so every early
// return and every jump ends in the same cleanup.
bool runJpegDecode(JpegDecode& d, const std::uint8_t* data, std::size_t size, std::string& why) {
  installJpegErrors(d.err, reinterpret_cast<jpeg_common_struct*>(&d.info));
  // Reached a second time, with a nonzero result, when jpegFail jumps; from here on any libjpeg
  // call may end in this branch.
  if (setjmp(d.err.jump)) {
    why = std::string("JPEG: ") + d.err.reason;
    return false;
  }
  jpeg_create_decompress(&d.info);
  jpeg_mem_src(&d.info, data, static_cast<unsigned long>(size));
  if (jpeg_read_header(&d.info, TRUE) != JPEG_HEADER_OK) {
    why = "JPEG: no image in the file";
    return false;
  }
  if (!acceptableImageSize(d.info.image_width, d.info.image_height)) {
    why = sizeRefusal(d.info.image_width, d.info.image_height);
    return false;
  }
  const bool cmyk = d.info.jpeg_color_space == JCS_CMYK || d.info.jpeg_color_space == JCS_YCCK;
  // libjpeg does not convert CMYK to RGB, so those files are read as CMYK and converted below;
  // YCCK it can turn into CMYK. The choice counts only between reading the header and starting the
  // decompression.
  d.info.out_color_space = cmyk ? JCS_CMYK : JCS_EXT_RGBA;
  jpeg_start_decompress(&d.info);
  Bitmap& b = d.bitmap;
  b.width = static_cast<int>(d.info.output_width);
  b.height = static_cast<int>(d.info.output_height);
  b.rgba.assign(static_cast<std::size_t>(b.width) * b.height * 4, 255);
  d.row.resize(static_cast<std::size_t>(b.width) * 4);
  while (d.info.output_scanline < d.info.output_height) {
    // Computed before the read, because jpeg_read_scanlines advances output_scanline.
    std::uint8_t* dst = b.rgba.data() + static_cast<std::size_t>(d.info.output_scanline) * b.width * 4;
    JSAMPROW rows[1] = {cmyk ? d.row.data() : dst};
    if (jpeg_read_scanlines(&d.info, rows, 1) != 1 || d.err.truncated) {
      why = "JPEG: the data ends before the image does";
      return false;
    }
    if (cmyk) {
      // Adobe writes CMYK inverted: each channel already is 255 - ink.
      const bool inverted = d.info.saw_Adobe_marker;
      for (int x = 0; x < b.width; ++x) {
        const std::uint8_t* s = d.row.data() + x * 4;
        unsigned c = s[0], m = s[1], y = s[2], k = s[3];
        // After this line all four values mean 255 minus ink, so colour times black is a plain
        // product. A stored ink of c = 55 and k = 127 becomes 200 and 128, and 200 * 128 / 255
        // gives 100.
        if (!inverted) c = 255 - c, m = 255 - m, y = 255 - y, k = 255 - k;
        dst[x * 4 + 0] = static_cast<std::uint8_t>(c * k / 255);
        dst[x * 4 + 1] = static_cast<std::uint8_t>(m * k / 255);
        dst[x * 4 + 2] = static_cast<std::uint8_t>(y * k / 255);
        dst[x * 4 + 3] = 255;
      }
    }
  }
  jpeg_finish_decompress(&d.info);
  // The end of the data may be noticed only while finishing, after the last row was delivered, so
  // the flag is tested once more.
  if (d.err.truncated) why = "JPEG: the data ends before the image does";
  return !d.err.truncated;
}

std::optional<Bitmap> decodeJpeg(const std::uint8_t* data, std::size_t size, std::string& why) {
  JpegDecode d;
  const bool ok = runJpegDecode(d, data, size, why);
  // Runs on success and failure alike. The structure starts zeroed, and libjpeg's destroy does
  // nothing for an object without a memory manager, so a failed creation is covered too.
  jpeg_destroy_decompress(&d.info);
  if (!ok) return std::nullopt;
  return std::move(d.bitmap);
}

struct JpegEncode {
  jpeg_compress_struct info{};
  JpegError err{};
  unsigned char* out = nullptr;
  unsigned long outSize = 0;
};

// Expects packed R, G, B rows of width * 3 bytes. The compressed bytes are complete in e.out and
// e.outSize only after a true result.
bool runJpegEncode(JpegEncode& e, int width, int height, const std::uint8_t* rgb, double quality) {
  installJpegErrors(e.err, reinterpret_cast<jpeg_common_struct*>(&e.info));
  if (setjmp(e.err.jump)) return false;
  jpeg_create_compress(&e.info);
  jpeg_mem_dest(&e.info, &e.out, &e.outSize);
  e.info.image_width = static_cast<JDIMENSION>(width);
  e.info.image_height = static_cast<JDIMENSION>(height);
  e.info.input_components = 3;
  e.info.in_color_space = JCS_RGB;
  // Needs the input colour space set above, and resets the quality, so the quality call has to
  // follow it.
  jpeg_set_defaults(&e.info);
  // Rounds to a whole percentage, then clamps to 1 to 100: 0.756 becomes 76, and 0 becomes 1.
  int q = static_cast<int>(quality * 100 + 0.5);
  jpeg_set_quality(&e.info, q < 1 ? 1 : (q > 100 ? 100 : q), TRUE);
  jpeg_start_compress(&e.info, TRUE);
  while (e.info.next_scanline < e.info.image_height) {
    JSAMPROW row[1] = {const_cast<JSAMPLE*>(rgb + static_cast<std::size_t>(e.info.next_scanline) * width * 3)};
    jpeg_write_scanlines(&e.info, row, 1);
  }
  jpeg_finish_compress(&e.info);
  return true;
}

// ---- TIFF ----

struct MemoryTiff {
  const std::uint8_t* data;
  toff_t size;
  toff_t pos;
};

tmsize_t tiffRead(thandle_t h, void* buf, tmsize_t n) {
  auto* m = static_cast<MemoryTiff*>(h);
  // A read at the end gives 0, and one across it is shortened: with size 100 and position 90, a
  // request for 20 bytes copies 10.
  if (n <= 0 || m->pos >= m->size) return 0;
  toff_t left = m->size - m->pos;
  toff_t count = static_cast<toff_t>(n) < left ? static_cast<toff_t>(n) : left;
  std::memcpy(buf, m->data + m->pos, count);
  m->pos += count;
  return static_cast<tmsize_t>(count);
}
tmsize_t tiffWrite(thandle_t, void*, tmsize_t) { return 0; }
toff_t tiffSeek(thandle_t h, toff_t off, int whence) {
  auto* m = static_cast<MemoryTiff*>(h);
  toff_t base = whence == SEEK_CUR ? m->pos : (whence == SEEK_END ? m->size : 0);
  // toff_t is unsigned, so a negative offset arrives as a huge number and the sum wraps back:
  // position 50 with -10 gives 40. A target before the start stays huge and fails the test below,
  // leaving the position as it was.
  toff_t target = base + off;
  if (target > m->size) return static_cast<toff_t>(-1);
  m->pos = target;
  return target;
}
int tiffClose(thandle_t) { return 0; }
toff_t tiffSize(thandle_t h) { return static_cast<MemoryTiff*>(h)->size; }
// Refuses memory mapping, so libtiff fetches the data through tiffRead.
int tiffMap(thandle_t, void**, toff_t*) { return 0; }
void tiffUnmap(thandle_t, void*, toff_t) {}

std::optional<Bitmap> decodeTiff(const std::uint8_t* data, std::size_t size, std::string& why) {
  // libtiff reports to stderr by default; a bad file is a plain failure here.
  static std::once_flag quiet;
  // The handlers belong to the whole process, so one setting serves every later decode.
  std::call_once(quiet, [] {
    TIFFSetErrorHandler(nullptr);
    TIFFSetWarningHandler(nullptr);
  });
  // libtiff keeps the address of this object, which therefore has to live until TIFFClose.
  MemoryTiff m{data, static_cast<toff_t>(size), 0};
  TIFF* tif = TIFFClientOpen("memory", "rm", &m, tiffRead, tiffWrite, tiffSeek, tiffClose, tiffSize, tiffMap,
                             tiffUnmap);
  if (!tif) {
    why = "TIFF: the header or first directory cannot be read";
    return std::nullopt;
  }
  // From here on each failure only sets why and falls through, so the single TIFFClose at the end
  // serves all paths.
  std::optional<Bitmap> result;
  std::uint32_t w = 0, h = 0;
  std::uint16_t extraCount = 0;
  std::uint16_t* extraTypes = nullptr;
  char message[1024] = "";
  const bool sized = TIFFGetField(tif, TIFFTAG_IMAGEWIDTH, &w) && TIFFGetField(tif, TIFFTAG_IMAGELENGTH, &h);
  if (!sized) {
    why = "TIFF: no image size";
  } else if (!acceptableImageSize(w, h)) {
    why = sizeRefusal(w, h);
  } else if (!TIFFRGBAImageOK(tif, message)) {
    why = std::string("TIFF: ") + message;
  } else {
    Bitmap b;
    b.width = static_cast<int>(w);
    b.height = static_cast<int>(h);
    TIFFGetFieldDefaulted(tif, TIFFTAG_EXTRASAMPLES, &extraCount, &extraTypes);
    // Any declared extra sample counts as alpha.
    b.hasAlpha = extraCount > 0;
    b.rgba.assign(static_cast<std::size_t>(w) * h * 4, 0);
    // Packed ABGR words are R, G, B, A bytes on a little-endian machine; libtiff premultiplies
    // unassociated alpha itself.
    if (TIFFReadRGBAImageOriented(tif, w, h, reinterpret_cast<std::uint32_t*>(b.rgba.data()), ORIENTATION_TOPLEFT,
                                  0)) {
      b.premultiplied = b.hasAlpha;
      if (!b.hasAlpha)
        for (std::size_t i = 3; i < b.rgba.size(); i += 4) b.rgba[i] = 255;
      result = std::move(b);
    } else {
      why = "TIFF: the image data cannot be read";
    }
  }
  TIFFClose(tif);
  return result;
}

}  // namespace

std::uint64_t maxImagePixels() {
  // Zero or a negative setting falls back to the default, so the limit cannot be switched off that
  // way.
  long long v = Settings::instance().getInt("gfx.maxImagePixels", static_cast<long long>(kDefaultMaxPixels));
  return v > 0 ? static_cast<std::uint64_t>(v) : kDefaultMaxPixels;
}

bool acceptableImageSize(std::uint64_t width, std::uint64_t height) {
  // Checking the sides first keeps the product below 2^32, so it cannot overflow. With the default
  // limit 10000 x 6000 passes and 10000 x 7000 is refused.
  if (width == 0 || height == 0 || width > kMaxSide || height > kMaxSide) return false;
  return width * height <= maxImagePixels();
}

// Each length test comes before its comparison, so short input is not read past its end. The two
// TIFF forms are the little-endian and big-endian headers; in a RIFF file bytes 4 to 7 hold a size
// and are skipped.
Encoding sniffEncoding(const std::uint8_t* d, std::size_t n) {
  if (!d) return Encoding::Unknown;
  if (n >= 8 && std::memcmp(d, "\x89PNG\r\n\x1a\n", 8) == 0) return Encoding::Png;
  if (n >= 3 && d[0] == 0xFF && d[1] == 0xD8 && d[2] == 0xFF) return Encoding::Jpeg;
  if (n >= 4 && (std::memcmp(d, "II*\0", 4) == 0 || std::memcmp(d, "MM\0*", 4) == 0)) return Encoding::Tiff;
  if (n >= 12 && std::memcmp(d, "RIFF", 4) == 0 && std::memcmp(d + 8, "WEBP", 4) == 0) return Encoding::WebP;
  return Encoding::Unknown;
}

std::optional<Bitmap> decodeImage(const std::uint8_t* data, std::size_t size) {
  std::string why;
  return decodeImage(data, size, why);
}

std::optional<Bitmap> decodeImage(const std::uint8_t* data, std::size_t size, std::string& why) {
  switch (sniffEncoding(data, size)) {
    case Encoding::Png: return decodePng(data, size, why);
    case Encoding::Jpeg: return decodeJpeg(data, size, why);
    case Encoding::Tiff: return decodeTiff(data, size, why);
    case Encoding::WebP: why = "WebP is not decoded here"; return std::nullopt;
    default: why = "not a PNG, JPEG or TIFF file"; return std::nullopt;
  }
}

// Writes the samples as given: premultiplied colours are not divided by alpha again.
std::vector<std::uint8_t> encodePngPixels(int width, int height, int channels, const std::uint8_t* pixels) {
  std::vector<std::uint8_t> out;
  if (width <= 0 || height <= 0 || !pixels || (channels != 3 && channels != 4)) return out;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  if (!png) return out;
  png_infop info = png_create_info_struct(png);
  // Without an info structure the condition ends before setjmp. An error in any later libpng call
  // comes back here, and returning a fresh vector drops the bytes written so far.
  if (!info || setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, info ? &info : nullptr);
    return {};
  }
  png_set_write_fn(png, &out, appendPngData, flushNothing);
  png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8,
               channels == 4 ? PNG_COLOR_TYPE_RGBA : PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  const std::size_t stride = static_cast<std::size_t>(width) * channels;
  for (int y = 0; y < height; ++y) png_write_row(png, const_cast<png_bytep>(pixels + y * stride));
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return out;
}

std::vector<std::uint8_t> encodeJpegPixels(int width, int height, const std::uint8_t* rgb, double quality) {
  std::vector<std::uint8_t> out;
  if (width <= 0 || height <= 0 || !rgb) return out;
  JpegEncode e;
  if (runJpegEncode(e, width, height, rgb, quality) && e.out) out.assign(e.out, e.out + e.outSize);
  jpeg_destroy_compress(&e.info);
  // The buffer of jpeg_mem_dest comes from malloc and is not released by jpeg_destroy_compress.
  std::free(e.out);
  return out;
}

}  // namespace os::gfx
