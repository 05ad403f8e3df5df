#pragma once
// Where the walks under way over one list will continue. A walk keeps the position it visits next
// in a Cursor registered here, and whoever removes an element first calls `removing`, which moves
// every cursor standing on that element to its successor. Code run from inside a walk (callbacks,
// destructors of released objects) may then remove any element, the next one included, and walks
// may nest. Main thread only.
#include <algorithm>
#include <vector>

namespace tessera {

template <typename Position>
class WalkCursors {
public:
    // The next position of one walk, registered for its lifetime.
    class Cursor {
    public:
        Cursor(WalkCursors& owner, Position at) : position(at), _owner(owner) { _owner._cursors.push_back(this); }
        ~Cursor() {
            auto& cursors = _owner._cursors;
            cursors.erase(std::find(cursors.rbegin(), cursors.rend(), this).base() - 1);
        }
        Cursor(const Cursor&) = delete;
        Cursor& operator=(const Cursor&) = delete;

        Position position;

    private:
        WalkCursors& _owner;
    };

    // `removed` is about to leave the list; `successor` is the element after it (or the end).
    void removing(Position removed, Position successor) {
        for (Cursor* cursor : _cursors) {
            if (cursor->position == removed) cursor->position = successor;
        }
    }

private:
    std::vector<Cursor*> _cursors;
};

}  // namespace tessera
