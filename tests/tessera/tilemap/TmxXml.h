#pragma once
// TMX maps written from a list of GIDs (plain base64 data) with the fixture tileset image: for the
// tile-map tests and the tile-map benchmark. Header only, with no test framework.
#include <cstdint>
#include <string>
#include <vector>

namespace tilemap_test {

// The GIDs as little-endian 32-bit values in base64.
inline std::string base64Tiles(const std::vector<std::uint32_t>& gids) {
    static const char* alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::vector<unsigned char> bytes;
    for (std::uint32_t g : gids) {
        for (int i = 0; i < 4; ++i) bytes.push_back(static_cast<unsigned char>(g >> (8 * i)));
    }
    std::string out;
    for (std::size_t i = 0; i < bytes.size(); i += 3) {
        std::uint32_t n = static_cast<std::uint32_t>(bytes[i]) << 16;
        if (i + 1 < bytes.size()) n |= static_cast<std::uint32_t>(bytes[i + 1]) << 8;
        if (i + 2 < bytes.size()) n |= bytes[i + 2];
        out += alphabet[(n >> 18) & 63];
        out += alphabet[(n >> 12) & 63];
        out += i + 1 < bytes.size() ? alphabet[(n >> 6) & 63] : '=';
        out += i + 2 < bytes.size() ? alphabet[n & 63] : '=';
    }
    return out;
}

struct LayerSpec {
    std::string name;
    std::vector<std::uint32_t> gids;
    std::string attributes = "";  // extra attributes of the layer element
    std::string inner = "";       // e.g. a properties element
};

// A map of width x height cells using the fixture tile image (32 x 32 tiles in a 128 x 128 image)
// through an inline tileset with first GID 1; read it with resource path fixtureDir().
inline std::string mapXml(const std::string& orientation, int width, int height, int tileWidth, int tileHeight,
                          const std::vector<LayerSpec>& layers, const std::string& extra = "") {
    std::string xml = "<map version=\"1.0\" orientation=\"" + orientation + "\" width=\"" + std::to_string(width) +
                      "\" height=\"" + std::to_string(height) + "\" tilewidth=\"" + std::to_string(tileWidth) +
                      "\" tileheight=\"" + std::to_string(tileHeight) + "\">" +
                      "<tileset firstgid=\"1\" name=\"t\" tilewidth=\"" + std::to_string(tileWidth) +
                      "\" tileheight=\"" + std::to_string(tileHeight) +
                      "\"><image source=\"tiles.png\" width=\"128\" height=\"128\"/></tileset>";
    for (const LayerSpec& layer : layers) {
        xml += "<layer name=\"" + layer.name + "\" width=\"" + std::to_string(width) + "\" height=\"" +
               std::to_string(height) + "\" " + layer.attributes + ">" + layer.inner + "<data encoding=\"base64\">" +
               base64Tiles(layer.gids) + "</data></layer>";
    }
    return xml + extra + "</map>";
}

}  // namespace tilemap_test
