#pragma once
// Shared pieces of the tile-map tests: fixture paths, and TMX maps written in the test from a
// list of GIDs (plain base64 data) with the fixture tileset image.
#include <string>

#include "tests/support/TestSupport.h"
#include "tests/tessera/tilemap/TmxXml.h"

namespace tilemap_test {

inline std::string fixture(const std::string& name) { return vorta::test::fixturePath("tilemap/" + name); }
inline std::string fixtureDir() { return vorta::test::fixturePath("tilemap"); }

}  // namespace tilemap_test
