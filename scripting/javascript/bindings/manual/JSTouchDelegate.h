#pragma once
// A script object as a touch delegate of the director's dispatcher: each touch callback becomes a
// call of the object's function of that name ("onTouchBegan", "onTouchesMoved", ...). The object
// stays rooted while the delegate is registered, so a touch never reaches a collected object;
// scripts register and remove delegates with cc.registerStandardDelegate,
// cc.registerTargettedDelegate and cc.unregisterTouchDelegate, which find a registration again by
// its object.
#include <jsapi.h>

#include <optional>

#include "os/foundation/Registration.h"
#include "tessera/base/Object.h"
#include "tessera/input/TouchDelegate.h"

class JSTouchDelegate : public tessera::Object, public tessera::TouchDelegate {
public:
    // Roots `object` with the host's current VM.
    explicit JSTouchDelegate(JS::HandleObject object);
    // Drops the root, and the object's registration record when it is this delegate's.
    ~JSTouchDelegate() override;

    // The object; null once the VM it belonged to has gone.
    JSObject* getScriptObject() const;

    bool ccTouchBegan(tessera::Touch* touch, void* event) override;
    void ccTouchMoved(tessera::Touch* touch, void* event) override;
    void ccTouchEnded(tessera::Touch* touch, void* event) override;
    void ccTouchCancelled(tessera::Touch* touch, void* event) override;
    void ccTouchesBegan(tessera::Set* touches, void* event) override;
    void ccTouchesMoved(tessera::Set* touches, void* event) override;
    void ccTouchesEnded(tessera::Set* touches, void* event) override;
    void ccTouchesCancelled(tessera::Set* touches, void* event) override;

    // The delegate registered for `object` by the script functions (the first one; later
    // registrations of the same object are not recorded), or null.
    static JSTouchDelegate* registeredFor(JSObject* object);
    // Records the delegate for its object unless the object has one already.
    static void record(JSTouchDelegate* delegate);
    // Forgets the record of the delegate's object when it is this delegate.
    static void forget(JSTouchDelegate* delegate);
    // Delegates alive and records kept (tests and diagnostics).
    static size_t liveCount();
    static size_t recordCount();

private:
    friend struct JSTouchDelegateTeardown;
    void dropRoot();

    std::optional<JS::PersistentRootedObject> _object;
};
