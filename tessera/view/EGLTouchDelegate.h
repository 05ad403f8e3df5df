#pragma once
// The receiver of the GL view's touch sets (the director's touch dispatcher).
namespace tessera {

class Set;

class EGLTouchDelegate {
public:
    virtual ~EGLTouchDelegate() = default;
    // `touches` is a Set of Touch; `event` is always null.
    virtual void touchesBegan(Set* touches, void* event) = 0;
    virtual void touchesMoved(Set* touches, void* event) = 0;
    virtual void touchesEnded(Set* touches, void* event) = 0;
    virtual void touchesCancelled(Set* touches, void* event) = 0;
};

}  // namespace tessera
