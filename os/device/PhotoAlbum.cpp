/*
 * Puts images into one folder as numbered files. Encoded files are recognised by their leading
 * bytes and copied unchanged, while bitmaps are checked, turned to straight alpha and encoded as
 * PNG; both end in saveEncoded, which picks the name and writes. An empty path stands for failure
 * throughout, and save turns it into an error for its completion.
 */
#include "os/device/PhotoAlbum.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <mutex>

#include "os/foundation/Log.h"
#include "os/foundation/RunLoop.h"
#include "os/gfx/ImageCodec.h"
#include "os/foundation/Paths.h"

namespace fs = std::filesystem;

namespace os::device {

namespace {

std::atomic<bool> g_failNext{false};
std::mutex g_saveMutex;

// The file extension for the image kind the bytes start with; null when they are no image.
const char* imageExtension(const std::string& b) {
  auto starts = [&](const char* magic, size_t n, size_t at = 0) {
    return b.size() >= at + n && std::memcmp(b.data() + at, magic, n) == 0;
  };
  if (starts("\x89PNG\r\n\x1a\n", 8)) return "png";
  if (starts("\xFF\xD8\xFF", 3)) return "jpg";
  // The lengths are passed in because these marks contain a zero byte, where strlen would stop.
  // The two forms are TIFF's little-endian and big-endian byte orders.
  if (starts("II*\0", 4) || starts("MM\0*", 4)) return "tiff";
  if (starts("RIFF", 4) && starts("WEBP", 4, 8)) return "webp";
  if (starts("GIF87a", 6) || starts("GIF89a", 6)) return "gif";
  if (starts("BM", 2) && b.size() > 14) return "bmp";
  return nullptr;
}

// Creates a file that must not exist yet. When the open fails, errno tells saveEncoded whether the
// name was taken; a file that could not be written fully is removed, so list() does not count it.
bool writeNew(const std::string& path, const std::string& bytes) {
  int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
  if (fd < 0) return false;
  size_t done = 0;
  while (done < bytes.size()) {
    ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n <= 0) {
      ::close(fd);
      ::unlink(path.c_str());
      return false;
    }
    done += static_cast<size_t>(n);
  }
  if (::close(fd) != 0) {
    ::unlink(path.c_str());
    return false;
  }
  return true;
}

// Writes the encoded image under the next free name of the album; its path, or empty.
std::string saveEncoded(const std::string& bytes, const char* ext) {
  if (g_failNext.exchange(false)) return std::string();

  // Held over both counting and writing, so two threads do not work out the same number.
  std::lock_guard<std::mutex> lock(g_saveMutex);
  const std::string dir = PhotoAlbum::folder();
  std::error_code ec;
  fs::create_directories(dir, ec);
  ::chmod(dir.c_str(), 0700);
  if (!isDirectory(dir)) {
    log("photo album: cannot create %s", dir.c_str());
    return std::string();
  }
  // Names count up from the number of files already there; O_EXCL skips names taken meanwhile.
  size_t next = PhotoAlbum::list().size() + 1;
  // With IMG_000001.png, IMG_000002.png and IMG_000004.png present, the count gives 4; that PNG
  // name is taken, so a new PNG becomes IMG_000005.png.
  for (int attempt = 0; attempt < 10000; ++attempt, ++next) {
    char name[64];
    std::snprintf(name, sizeof name, "IMG_%06zu.%s", next, ext);
    std::string path = dir + "/" + name;
    if (fileExists(path)) continue;
    if (writeNew(path, bytes)) return path;
    if (errno != EEXIST) break;
  }
  log("photo album: cannot save the image");
  return std::string();
}

}  // namespace

std::string PhotoAlbum::folder() { return Paths::instance().deviceRoot() + "/PhotoAlbum"; }

std::string PhotoAlbum::saveImageFile(const std::string& sourcePath) {
  std::string bytes;
  if (sourcePath.empty() || isDirectory(sourcePath) || !readFile(sourcePath, bytes)) return std::string();
  const char* ext = imageExtension(bytes);
  if (!ext) return std::string();
  return saveEncoded(bytes, ext);
}

void PhotoAlbum::save(const gfx::Bitmap& image, Completion completion) {
  std::string path;
  if (image.width > 0 && image.height > 0 &&
      image.rgba.size() == static_cast<size_t>(image.width) * static_cast<size_t>(image.height) * 4) {
    std::vector<std::uint8_t> straight = image.rgba;
    if (image.premultiplied) {
      // PNG keeps straight alpha: undo (c x a + 127) / 255.
      for (size_t i = 0; i < straight.size(); i += 4) {
        // For alpha 128, a colour of 200 was stored as 100 and comes back as (100 * 255 + 64) /
        // 128 = 199. A colour above its alpha would exceed 255, hence the min.
        unsigned a = straight[i + 3];
        for (size_t c = 0; c < 3; ++c)
          straight[i + c] =
              a == 0 ? 0 : static_cast<std::uint8_t>(std::min(255u, (straight[i + c] * 255u + a / 2) / a));
      }
    }
    auto png = gfx::encodePngPixels(image.width, image.height, 4, straight.data());
    if (!png.empty()) path = saveEncoded(std::string(png.begin(), png.end()), "png");
  }
  // Without a completion the save has still been tried; its result is just not reported.
  if (!completion) return;
  Ref<Error> error;
  if (path.empty()) error = Error::make("ALAssetsLibraryErrorDomain", -3301, "Write failed");
  RunLoop::main().post([completion = std::move(completion), path, error] { completion(path, error); });
}

std::vector<std::string> PhotoAlbum::list() {
  std::vector<std::string> out;
  std::error_code ec;
  for (fs::directory_iterator it(folder(), ec), end; !ec && it != end; it.increment(ec)) {
    if (it->is_regular_file(ec)) out.push_back(it->path().string());
  }
  // The directory gives its entries in no set order; the zero-padded numbers make name order
  // number order up to 999999.
  std::sort(out.begin(), out.end());
  return out;
}

void PhotoAlbum::failNextSave() { g_failNext = true; }

}  // namespace os::device
