"""Writes the scene-reader benchmark's documents into the folder given: a layer of 2,000 sprites
("bench.ccbi", each sprite placed, turned, scaled, tinted and faded, its frame an image file or a
frame of the test sheet), a layer of 2,000 nodes alternately a sprite of an image file (six
properties) and a colour layer (four) ("mixed.ccbi"), with the images, sheet and font the test
documents use. The same values are built by hand in the benchmark; keep the two in step (see
scene_reader_bench.cpp)."""
import os
import sys

here = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(here, "..", "..", "tests", "fixtures", "ccbi"))
from make_ccbi import encode, write_assets  # noqa: E402

COUNT = 2000


def sprite(i):
    frame = ["", "red.png"] if i % 2 == 0 else ["ui.plist", "green" if i % 4 == 1 else "white"]
    return {"class": "CCSprite", "properties": [
        {"type": "Position", "name": "position", "value": [i % 40 * 16 + 0.5, i // 40 * 16 + 0.25, 0]},
        {"type": "SpriteFrame", "name": "displayFrame", "value": frame},
        {"type": "Color3", "name": "color", "value": [i % 256, 255 - i % 256, 128]},
        {"type": "Byte", "name": "opacity", "value": 128 + i % 128},
        {"type": "ScaleLock", "name": "scale", "value": [1 + i % 3 * 0.25, 1.5, 0]},
        {"type": "Degrees", "name": "rotation", "value": i % 360},
        {"type": "Check", "name": "visible", "value": True},
    ]}


def file_sprite(i, row=16):
    """A sprite of the image file, placed on rows of the given height, tinted, faded, scaled and
    turned."""
    return {"class": "CCSprite", "properties": [
        {"type": "Position", "name": "position", "value": [i % 40 * 16 + 0.5, i // 40 * row + 0.25, 0]},
        {"type": "SpriteFrame", "name": "displayFrame", "value": ["", "red.png"]},
        {"type": "Color3", "name": "color", "value": [i % 256, 255 - i % 256, 128]},
        {"type": "Byte", "name": "opacity", "value": 128 + i % 128},
        {"type": "ScaleLock", "name": "scale", "value": [1 + i % 3 * 0.25, 1.5, 0]},
        {"type": "Degrees", "name": "rotation", "value": i % 360},
    ]}


def colour_layer(i, row=16):
    """A colour layer placed on rows of the given height, sized, tinted and faded."""
    return {"class": "CCLayerColor", "properties": [
        {"type": "Position", "name": "position", "value": [i % 40 * 16, i // 40 * row, 0]},
        {"type": "Size", "name": "contentSize", "value": [16, 8 + i % 8, 0]},
        {"type": "Color3", "name": "color", "value": [255 - i % 256, 64, i % 256]},
        {"type": "Byte", "name": "opacity", "value": 255 - i % 128},
    ]}


def mixed(i):
    return file_sprite(i) if i % 2 == 0 else colour_layer(i)


def layer(children):
    return {"jsControlled": False, "sequences": [], "autoPlay": -1,
            "root": {"class": "CCLayer", "properties": [
                {"type": "Position", "name": "position", "value": [0, 0, 0]},
                {"type": "Size", "name": "contentSize", "value": [640, 960, 0]}],
                "children": children}}


def main():
    out = sys.argv[1]
    os.makedirs(out, exist_ok=True)
    write_assets(out)
    for name, make in (("bench.ccbi", sprite), ("mixed.ccbi", mixed)):
        with open(os.path.join(out, name), "wb") as f:
            f.write(encode(layer([make(i) for i in range(COUNT)])))


if __name__ == "__main__":
    main()
