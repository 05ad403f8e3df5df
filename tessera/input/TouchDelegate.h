#pragma once
// A receiver of touches. Targeted delegates get one touch at a time and claim it by returning
// true from ccTouchBegan; standard delegates get sets of touches. Every delegate is also an
// Object, through which the dispatcher retains it. `event` is always null.
namespace tessera {

class Touch;
class Set;

class TouchDelegate {
public:
    virtual ~TouchDelegate() = default;

    virtual bool ccTouchBegan(Touch* touch, void* event) {
        (void)touch;
        (void)event;
        return false;
    }
    virtual void ccTouchMoved(Touch* touch, void* event) { (void)touch, (void)event; }
    virtual void ccTouchEnded(Touch* touch, void* event) { (void)touch, (void)event; }
    virtual void ccTouchCancelled(Touch* touch, void* event) { (void)touch, (void)event; }

    virtual void ccTouchesBegan(Set* touches, void* event) { (void)touches, (void)event; }
    virtual void ccTouchesMoved(Set* touches, void* event) { (void)touches, (void)event; }
    virtual void ccTouchesEnded(Set* touches, void* event) { (void)touches, (void)event; }
    virtual void ccTouchesCancelled(Set* touches, void* event) { (void)touches, (void)event; }
};

}  // namespace tessera
