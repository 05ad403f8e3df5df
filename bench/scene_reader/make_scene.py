"""Writes the scene-reader benchmark's document into the folder given: a layer of 2,000 sprites
("bench.ccbi", each sprite placed, turned, scaled, tinted and faded, its frame an image file or a
frame of the test sheet), with the images, sheet and font the test documents use. The same
values are built by hand in the benchmark; keep the two in step (see scene_reader_bench.cpp)."""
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


def main():
    out = sys.argv[1]
    os.makedirs(out, exist_ok=True)
    write_assets(out)
    desc = {"jsControlled": False, "sequences": [], "autoPlay": -1,
            "root": {"class": "CCLayer", "properties": [
                {"type": "Position", "name": "position", "value": [0, 0, 0]},
                {"type": "Size", "name": "contentSize", "value": [640, 960, 0]}],
                "children": [sprite(i) for i in range(COUNT)]}}
    with open(os.path.join(out, "bench.ccbi"), "wb") as f:
        f.write(encode(desc))


if __name__ == "__main__":
    main()
