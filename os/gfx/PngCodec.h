#pragma once
// PNG encoding of RGBA8 pixel rows (top row first).
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace os::gfx {

bool writePng(const std::string& path, int width, int height, const std::uint8_t* rgba);
// Encodes into memory; empty on failure.
std::vector<std::uint8_t> encodePng(int width, int height, const std::uint8_t* rgba);

// Decodes any PNG to RGBA8 rows (top row first). False on a malformed file.
bool decodePng(const std::uint8_t* data, size_t size, int& width, int& height, std::vector<std::uint8_t>& rgba);
bool readPng(const std::string& path, int& width, int& height, std::vector<std::uint8_t>& rgba);

}  // namespace os::gfx
