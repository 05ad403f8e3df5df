#pragma once
// The text system's places and stretches in a text-input client's text, and the directions its
// queries take. The GL view keeps no text of its own, so it only ever hands out empty ranges.
namespace tessera {

struct TextPosition {
    long offset = 0;
};

struct TextRange {
    TextPosition start;
    TextPosition end;
    bool isEmpty() const { return start.offset == end.offset; }
};

// Where a query moves from a position.
enum class TextLayoutDirection { Right = 2, Left = 3, Up = 4, Down = 5 };

enum class WritingDirection { Natural = -1, LeftToRight = 0, RightToLeft = 1 };

}  // namespace tessera
