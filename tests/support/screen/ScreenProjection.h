#pragma once
// Drawing straight into a frame buffer of width x height pixels without the director's view: a
// projection of 0..width x 0..height (points = pixels, depth -1024..1024), an identity model-view
// and the full viewport. Shared by the drawing tests and the drawing benchmarks (no gtest here).
namespace vorta::test {

void loadScreenProjection(int width, int height);

}  // namespace vorta::test
