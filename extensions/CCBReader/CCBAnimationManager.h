#pragma once
// Plays the timelines of one loaded scene document: per sequence, the keyframes of every animated
// node's properties become actions, properties the sequence does not animate go back to their base
// values, the callback and sound channels run on the document root, and at the end the delegate,
// the completion callback and the chained sequence follow. The reader fills it while it reads.
// The manager watches its root, its owner and its nodes without holding them (they hold it, through
// the root): a node that has gone is no longer animated, and a new node made where it was is not
// taken for it.
#include <string>
#include <unordered_map>

#include "tessera/actions/CallFunc.h"
#include "tessera/base/Point.h"
#include "tessera/base/Object.h"
#include "tessera/base/Retained.h"
#include "tessera/base/Size.h"
#include "tessera/base/WeakRef.h"

namespace tessera {
class Action;
class ActionInterval;
class Array;
class Dictionary;
class Node;
}  // namespace tessera

namespace tessera::extension {

class CCBKeyframe;
class CCBSequence;
class CCBSequenceProperty;

class CCBAnimationManagerDelegate {
public:
    virtual ~CCBAnimationManagerDelegate() = default;
    virtual void animationSequenceCompleted(const char* name) = 0;
};

class CCBAnimationManager : public tessera::Object {
public:
    CCBAnimationManager();
    ~CCBAnimationManager() override;
    static CCBAnimationManager* create();
    // Makes the arrays and dictionaries; true.
    virtual bool init();

    bool isJSControlled() const { return _jsControlled; }
    void setJSControlled(bool controlled) { _jsControlled = controlled; }
    tessera::Object* getOwner() const { return _owner; }
    void setOwner(tessera::Object* owner) { _owner = owner; }

    tessera::Array* getSequences() const { return _sequences; }
    void setSequences(tessera::Array* sequences);
    int getAutoPlaySequenceId() const { return _autoPlaySequenceId; }
    void setAutoPlaySequenceId(int id) { _autoPlaySequenceId = id; }
    tessera::Node* getRootNode() const { return _rootNode; }
    void setRootNode(tessera::Node* node);
    const tessera::Size& getRootContainerSize() const { return _rootContainerSize; }
    void setRootContainerSize(const tessera::Size& size) { _rootContainerSize = size; }
    // The node's content size, the root container size for no node.
    const tessera::Size& getContainerSize(tessera::Node* node) const;

    CCBAnimationManagerDelegate* getDelegate() const { return _delegate; }
    // Retains the delegate through its engine-object part (a delegate without one is not kept).
    void setDelegate(CCBAnimationManagerDelegate* delegate);

    const std::string& getDocumentControllerName() const { return _documentControllerName; }
    void setDocumentControllerName(const std::string& name) { _documentControllerName = name; }
    const std::string& getLastCompletedSequenceName() const { return _lastCompletedSequenceName; }
    // Null while no sequence runs.
    const char* getRunningSequenceName() const;

    void addDocumentCallbackNode(tessera::Node* node);
    void addDocumentCallbackName(const std::string& name);
    void addDocumentOutletNode(tessera::Node* node);
    void addDocumentOutletName(const std::string& name);
    tessera::Array* getDocumentCallbackNames() const { return _documentCallbackNames; }
    tessera::Array* getDocumentCallbackNodes() const { return _documentCallbackNodes; }
    tessera::Array* getDocumentOutletNames() const { return _documentOutletNames; }
    tessera::Array* getDocumentOutletNodes() const { return _documentOutletNodes; }
    tessera::Array* getKeyframeCallbacks() const { return _keyframeCallbacks; }

    // The node's sequences: sequence id -> (property name -> CCBSequenceProperty). A node added
    // without a dictionary has no sequences.
    void addNode(tessera::Node* node, tessera::Dictionary* sequences);
    void setBaseValue(tessera::Object* value, tessera::Node* node, const std::string& propertyName);
    tessera::Object* getBaseValue(tessera::Node* node, const std::string& propertyName) const;
    // -1 when no sequence has the name.
    int getSequenceId(const char* sequenceName) const;
    CCBSequence* getSequence(int sequenceId) const;
    void moveAnimationsFromNode(tessera::Node* fromNode, tessera::Node* toNode);

    void runAnimationsForSequenceIdTweenDuration(int sequenceId, float tweenDuration);
    void runAnimationsForSequenceNamedTweenDuration(const char* name, float tweenDuration);
    void runAnimationsForSequenceNamed(const char* name);

    tessera::Object* actionForCallbackChannel(CCBSequenceProperty* channel);
    tessera::Object* actionForSoundChannel(CCBSequenceProperty* channel);
    // Under "targetType:name", for the callback channels of script-controlled documents.
    void setCallFunc(tessera::CallFunc* callFunc, const std::string& callbackName);
    void setAnimationCompletedCallback(tessera::Object* target, tessera::SEL_CallFunc callback);
    void debug() {}

    // Stops the actions of the root and of every animated node (a read that failed stops the
    // timelines its embedded documents started).
    void stopAllAnimations();

private:
    tessera::ActionInterval* getAction(CCBKeyframe* previous, CCBKeyframe* next, const std::string& propertyName,
                                       tessera::Node* node);
    tessera::ActionInterval* getEaseAction(tessera::ActionInterval* action, int easingType, float easingOpt);
    void setAnimatedProperty(const std::string& propertyName, tessera::Node* node, tessera::Object* value,
                             float tweenDuration);
    void setFirstFrame(tessera::Node* node, CCBSequenceProperty* sequenceProperty, float tweenDuration);
    void runAction(tessera::Node* node, CCBSequenceProperty* sequenceProperty, float tweenDuration);
    // The position and scale types stored with the base values (0 when there is none).
    int storedType(tessera::Node* node, const std::string& propertyName) const;
    tessera::Point absolutePosition(tessera::Node* node, float x, float y) const;
    void sequenceCompleted();
    // Starts watching a node the tables name (a table entry of a gone node at the same address is
    // dropped first).
    void watch(tessera::Node* node);
    // The live node of a table key, or null.
    tessera::Node* liveNode(intptr_t key) const;
    // Drops the table entries of the nodes that have gone.
    void forgetGoneNodes();

    bool _jsControlled = false;
    tessera::WeakRef<tessera::Object> _owner;
    tessera::Retained<tessera::Array> _sequences;
    tessera::Retained<tessera::Dictionary> _nodeSequences;
    tessera::Retained<tessera::Dictionary> _baseValues;
    int _autoPlaySequenceId = 0;
    tessera::WeakRef<tessera::Node> _rootNode;
    // The nodes of _nodeSequences and _baseValues, by their key.
    std::unordered_map<intptr_t, tessera::WeakRef<tessera::Node>> _nodes;
    tessera::Size _rootContainerSize;
    CCBAnimationManagerDelegate* _delegate = nullptr;
    tessera::Retained<tessera::Object> _delegateObject;
    // Held while it runs, so a script replacing the sequence array cannot free it under us.
    tessera::Retained<CCBSequence> _runningSequence;
    tessera::Retained<tessera::Array> _documentOutletNames;
    tessera::Retained<tessera::Array> _documentOutletNodes;
    tessera::Retained<tessera::Array> _documentCallbackNames;
    tessera::Retained<tessera::Array> _documentCallbackNodes;
    tessera::Retained<tessera::Array> _keyframeCallbacks;
    tessera::Retained<tessera::Dictionary> _keyframeCallFuncs;
    std::string _documentControllerName;
    std::string _lastCompletedSequenceName;
    tessera::SEL_CallFunc _animationCompleteCallbackFunc = nullptr;
    tessera::Retained<tessera::Object> _target;
};

}  // namespace tessera::extension
