"""Writes the scene-reader benchmark's document of image-file sprites into the folder given
("sprites.ccbi"): a layer of 2,000 sprites, each naming the one image file of the document (as the
sprites of a document of one sheet all name it), placed, tinted, faded, scaled and turned, with a
colour layer (placed, sized, tinted, faded) after each. The same nodes are built by hand in the
benchmark; keep the two in step (see scene_reader_bench.cpp)."""
import os
import sys

here = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, here)
sys.path.insert(0, os.path.join(here, "..", "..", "tests", "fixtures", "ccbi"))
from make_ccbi import encode, write_assets  # noqa: E402
from make_scene import COUNT, colour_layer, file_sprite, layer  # noqa: E402


def main():
    out = sys.argv[1]
    os.makedirs(out, exist_ok=True)
    write_assets(out)
    children = []
    for i in range(COUNT):
        children += [file_sprite(i, 8), colour_layer(i, 8)]
    with open(os.path.join(out, "sprites.ccbi"), "wb") as f:
        f.write(encode(layer(children)))


if __name__ == "__main__":
    main()
