/*
 * Plays keyframe timelines on a tree of nodes by turning them into engine actions. Tables keyed by
 * node address hold each node's keyframes by sequence id and its base values, and _nodes tells
 * whether an address still belongs to the same live node. Starting a sequence stops the old
 * actions, puts the nodes at their first keyframes or base values, queues the later keyframes and
 * starts a timer on the root. When the timer fires, sequenceCompleted tells the listeners and
 * starts the chained sequence, if any. The sequences and the root node must be set before a run.
 */
#include "extensions/CCBReader/CCBAnimationManager.h"

#include <cstdlib>
#include <functional>
#include <set>

#include "extensions/CCBReader/CCBOwnerInterfaces.h"
#include "extensions/CCBReader/CCBReader.h"
#include "extensions/CCBReader/CCBSequence.h"
#include "extensions/CCBReader/CCBTimelineActions.h"
#include "extensions/CCBReader/CCBValue.h"
#include "tessera/actions/CallFuncN.h"
#include "tessera/actions/DelayTime.h"
#include "tessera/actions/EaseBack.h"
#include "tessera/actions/EaseBounce.h"
#include "tessera/actions/EaseElastic.h"
#include "tessera/actions/EaseRateAction.h"
#include "tessera/actions/FadeTo.h"
#include "tessera/actions/Hide.h"
#include "tessera/actions/MoveTo.h"
#include "tessera/actions/ScaleTo.h"
#include "tessera/actions/Sequence.h"
#include "tessera/actions/Show.h"
#include "tessera/actions/SkewTo.h"
#include "tessera/actions/TintTo.h"
#include "tessera/base/Array.h"
#include "tessera/base/Create.h"
#include "tessera/base/Dictionary.h"
#include "tessera/base/Log.h"
#include "tessera/base/String.h"
#include "tessera/scene/Node.h"
#include "tessera/scene/RGBAProtocol.h"
#include "tessera/sprites/Sprite.h"
#include "tessera/sprites/SpriteFrame.h"

namespace tessera::extension {

namespace {

using tessera::Array;
using tessera::Dictionary;
using tessera::Node;
using tessera::Object;

// The address serves as the integer key of _nodes, _nodeSequences and _baseValues. An address can
// be used again after its node is gone, so a lookup by key has to be checked through watch() or
// liveNode().
intptr_t nodeKey(const Node* node) { return reinterpret_cast<intptr_t>(node); }

// Values come from files: a property whose type does not match its name carries a value of
// another kind, which then animates nothing.
bool readPair(Object* value, float& x, float& y) {
    // x and y are written only once both elements have proved to be CCBValues, so a false return
    // leaves them as they were. Elements after the second are ignored here; storedType() reads the
    // third.
    auto* array = dynamic_cast<Array*>(value);
    if (!array || array->count() < 2) return false;
    auto* first = dynamic_cast<CCBValue*>(array->getObjectAtIndex(0));
    auto* second = dynamic_cast<CCBValue*>(array->getObjectAtIndex(1));
    if (!first || !second) return false;
    x = first->getFloatValue();
    y = second->getFloatValue();
    return true;
}

}  // namespace

CCBAnimationManager::CCBAnimationManager() { init(); }

CCBAnimationManager::~CCBAnimationManager() = default;

CCBAnimationManager* CCBAnimationManager::create() { return tessera::newAutoreleased<CCBAnimationManager>(); }

bool CCBAnimationManager::init() {
    _sequences = tessera::adoptRetained(new Array());
    _nodeSequences = tessera::adoptRetained(new Dictionary());
    _baseValues = tessera::adoptRetained(new Dictionary());
    _documentOutletNames = tessera::adoptRetained(new Array());
    _documentOutletNodes = tessera::adoptRetained(new Array());
    _documentCallbackNames = tessera::adoptRetained(new Array());
    _documentCallbackNodes = tessera::adoptRetained(new Array());
    _keyframeCallbacks = tessera::adoptRetained(new Array());
    _keyframeCallFuncs = tessera::adoptRetained(new Dictionary());
    _target = nullptr;
    _animationCompleteCallbackFunc = nullptr;
    return true;
}

void CCBAnimationManager::setSequences(Array* sequences) { _sequences = sequences; }

void CCBAnimationManager::setRootNode(Node* node) { _rootNode = node; }

// Has to run before anything is stored under the node's key. If the address was last used by
// another node, the old entries are dropped first, or the new node would inherit that node's
// timelines and base values.
void CCBAnimationManager::watch(Node* node) {
    const intptr_t key = nodeKey(node);
    auto found = _nodes.find(key);
    if (found != _nodes.end()) {
        if (found->second.get() == node) return;
        // What the table says there belongs to a node that has gone.
        _nodeSequences->removeObjectForKey(key);
        _baseValues->removeObjectForKey(key);
    }
    _nodes[key] = node;
}

// Gives null both for a key that was never watched and for one whose node has gone, so callers
// need only one test.
Node* CCBAnimationManager::liveNode(intptr_t key) const {
    auto found = _nodes.find(key);
    return found != _nodes.end() ? found->second.get() : nullptr;
}

// Removes the table entries of nodes that no longer exist. It changes _nodeSequences, so the
// methods that walk that dictionary call it before their loop and not inside it.
void CCBAnimationManager::forgetGoneNodes() {
    for (auto it = _nodes.begin(); it != _nodes.end();) {
        if (it->second) {
            ++it;
            continue;
        }
        _nodeSequences->removeObjectForKey(it->first);
        _baseValues->removeObjectForKey(it->first);
        // erase() returns the iterator after the removed entry; advancing the erased one would be
        // undefined.
        it = _nodes.erase(it);
    }
}

// A null node stands for the level above the root, whose size is _rootContainerSize. The result is
// a reference, so it must not be kept longer than the node or this manager.
const tessera::Size& CCBAnimationManager::getContainerSize(Node* node) const {
    return node ? node->getContentSize() : _rootContainerSize;
}

// The delegate is kept in two forms: as an Object, which is null if the delegate does not derive
// from one, and as the interface that sequenceCompleted() calls. Both have to change together.
void CCBAnimationManager::setDelegate(CCBAnimationManagerDelegate* delegate) {
    _delegateObject = dynamic_cast<Object*>(delegate);
    _delegate = delegate;
}

// The text belongs to the running sequence, so copy it if it has to outlast that sequence. Null
// means that nothing is running.
const char* CCBAnimationManager::getRunningSequenceName() const {
    return _runningSequence ? _runningSequence->getName().c_str() : nullptr;
}

void CCBAnimationManager::addDocumentCallbackNode(Node* node) { _documentCallbackNodes->addObject(node); }
void CCBAnimationManager::addDocumentCallbackName(const std::string& name) {
    _documentCallbackNames->addObject(tessera::String::create(name));
}
void CCBAnimationManager::addDocumentOutletNode(Node* node) { _documentOutletNodes->addObject(node); }
void CCBAnimationManager::addDocumentOutletName(const std::string& name) {
    _documentOutletNames->addObject(tessera::String::create(name));
}

// The dictionary maps a sequence id to a dictionary of CCBSequenceProperty objects, which is how a
// run reads it. Adding the same node again replaces its earlier dictionary.
void CCBAnimationManager::addNode(Node* node, Dictionary* sequences) {
    if (!node || !sequences) return;
    watch(node);
    _nodeSequences->setObject(sequences, nodeKey(node));
}

void CCBAnimationManager::setBaseValue(Object* value, Node* node, const std::string& propertyName) {
    if (!node) return;
    // This comes before the lookup so that leftovers of a gone node at the same address are
    // removed instead of being extended with the new value.
    watch(node);
    auto* props = dynamic_cast<Dictionary*>(_baseValues->objectForKey(nodeKey(node)));
    if (!props) {
        props = Dictionary::create();
        _baseValues->setObject(props, nodeKey(node));
    }
    props->setObject(value, propertyName);
}

// The live check keeps a new node from reading the values of an earlier one that had its address.
// Null means an unknown node, or a property without a base value.
Object* CCBAnimationManager::getBaseValue(Node* node, const std::string& propertyName) const {
    if (!node || liveNode(nodeKey(node)) != node) return nullptr;
    auto* props = dynamic_cast<Dictionary*>(_baseValues->objectForKey(nodeKey(node)));
    return props ? props->objectForKey(propertyName) : nullptr;
}

// The first sequence with the name wins, and a null name is looked up as the empty one. The -1 for
// no match can be passed on to a run, which then stops the current timeline unless some sequence
// really has that id.
int CCBAnimationManager::getSequenceId(const char* sequenceName) const {
    const std::string name = sequenceName ? sequenceName : "";
    for (unsigned int i = 0; i < _sequences->count(); ++i) {
        auto* sequence = dynamic_cast<CCBSequence*>(_sequences->getObjectAtIndex(i));
        if (sequence && sequence->getName() == name) return sequence->getSequenceId();
    }
    return -1;
}

CCBSequence* CCBAnimationManager::getSequence(int sequenceId) const {
    for (unsigned int i = 0; i < _sequences->count(); ++i) {
        auto* sequence = dynamic_cast<CCBSequence*>(_sequences->getObjectAtIndex(i));
        if (sequence && sequence->getSequenceId() == sequenceId) return sequence;
    }
    return nullptr;
}

// Hands over the base values and the timelines, replacing those toNode had in the same table.
// Where fromNode has no entry in a table, toNode keeps its own. Actions already running on either
// node are not touched.
void CCBAnimationManager::moveAnimationsFromNode(Node* fromNode, Node* toNode) {
    if (!fromNode || !toNode || liveNode(nodeKey(fromNode)) != fromNode) return;
    watch(toNode);
    for (Dictionary* table : {_baseValues.get(), _nodeSequences.get()}) {
        if (Object* entry = table->objectForKey(nodeKey(fromNode))) {
            // Keeps the entry alive while it passes from one key to the other, whatever the
            // dictionary releases on the way.
            tessera::Retained<Object> keep(entry);
            table->setObject(entry, nodeKey(toNode));
            table->removeObjectForKey(nodeKey(fromNode));
        }
    }
}

// A base value of "position" or "scale" is an array of x, y and a type, and the type says how the
// two numbers are to be read. Keyframes carry no type of their own here, so theirs comes from the
// base value too. A missing or malformed type counts as 0.
int CCBAnimationManager::storedType(Node* node, const std::string& propertyName) const {
    auto* base = dynamic_cast<Array*>(getBaseValue(node, propertyName));
    if (!base || base->count() < 3) return 0;
    auto* type = dynamic_cast<CCBValue*>(base->getObjectAtIndex(2));
    return type ? type->getIntValue() : 0;
}

// Converts a stored position by the type in the node's base value, relative to the parent's
// content size. A node without a parent is measured against _rootContainerSize.
tessera::Point CCBAnimationManager::absolutePosition(Node* node, float x, float y) const {
    Node* parent = node->getParent();
    const tessera::Size& container = parent ? parent->getContentSize() : _rootContainerSize;
    return CCBReader::getAbsolutePosition(tessera::Point(x, y), storedType(node, "position"), container);
}

// Builds the action that leads from one keyframe to the next. Only the target value is taken from
// next; previous matters for its time alone. Null means that the value does not fit the property
// or the name is unknown, and callers then add nothing.
tessera::ActionInterval* CCBAnimationManager::getAction(CCBKeyframe* previous, CCBKeyframe* next,
                                                         const std::string& name, Node* node) {
    // The time between the two keyframes: 0.5 and 1.25 give 0.75 s. Without a previous keyframe
    // the time counts from 0, which setAnimatedProperty() uses for its tween.
    const float duration = next->getTime() - (previous ? previous->getTime() : 0.0f);
    Object* value = next->getValue();
    auto* number = dynamic_cast<CCBValue*>(value);
    float x = 0, y = 0;
    if (name == "rotation" || name == "rotationX" || name == "rotationY") {
        if (!number) return nullptr;
        if (name == "rotation") return CCBRotateTo::create(duration, number->getFloatValue());
        if (name == "rotationX") return CCBRotateXTo::create(duration, number->getFloatValue());
        return CCBRotateYTo::create(duration, number->getFloatValue());
    }
    if (name == "opacity") return number ? tessera::FadeTo::create(duration, number->getByteValue()) : nullptr;
    if (name == "color") {
        auto* color = dynamic_cast<Color3BWapper*>(value);
        if (!color) return nullptr;
        const tessera::Color3B& c = color->getColor();
        return tessera::TintTo::create(duration, c.r, c.g, c.b);
    }
    if (name == "visible") {
        if (!number) return nullptr;
        tessera::FiniteTimeAction* change = number->getBoolValue() ? static_cast<tessera::FiniteTimeAction*>(tessera::Show::create())
                                                                   : tessera::Hide::create();
        // Visibility has no values in between, so the whole duration is waited out and the change
        // happens at the time of the next keyframe. "displayFrame" below works the same way.
        return tessera::Sequence::createWithTwoActions(tessera::DelayTime::create(duration), change);
    }
    if (name == "displayFrame") {
        auto* frame = dynamic_cast<tessera::SpriteFrame*>(value);
        if (!frame) return nullptr;
        return tessera::Sequence::createWithTwoActions(tessera::DelayTime::create(duration),
                                                        CCBSetSpriteFrame::create(frame));
    }
    if (name == "position") {
        if (!readPair(value, x, y)) return nullptr;
        return tessera::MoveTo::create(duration, absolutePosition(node, x, y));
    }
    if (name == "scale") {
        if (!readPair(value, x, y)) return nullptr;
        // Type 1 scales are multiplied by the resolution scale: a stored 0.5 at a resolution scale
        // of 2 becomes 1. setAnimatedProperty() repeats this for values set at once, and the two
        // must agree or the node would jump when its first action starts.
        if (storedType(node, "scale") == 1) {
            x *= CCBReader::getResolutionScale();
            y *= CCBReader::getResolutionScale();
        }
        return tessera::ScaleTo::create(duration, x, y);
    }
    if (name == "skew") {
        if (!readPair(value, x, y)) return nullptr;
        return tessera::SkewTo::create(duration, x, y);
    }
    tessera::log("CCBReader: Failed to create animation for property: %s", name.c_str());
    return nullptr;
}

tessera::ActionInterval* CCBAnimationManager::getEaseAction(tessera::ActionInterval* action, int easingType,
                                                             float easingOpt) {
    // The delayed changes ("visible", "displayFrame") are never eased.
    if (dynamic_cast<tessera::Sequence*>(action)) return action;
    // The cubic and elastic kinds use easingOpt, while the bounce and back kinds ignore it. An
    // unknown type is logged and the action stays linear, so the timeline keeps its length.
    switch (easingType) {
        case CCBKeyframe::kLinear: return action;
        case CCBKeyframe::kInstant: return CCBEaseInstant::create(action);
        case CCBKeyframe::kCubicIn: return tessera::EaseIn::create(action, easingOpt);
        case CCBKeyframe::kCubicOut: return tessera::EaseOut::create(action, easingOpt);
        case CCBKeyframe::kCubicInOut: return tessera::EaseInOut::create(action, easingOpt);
        case CCBKeyframe::kElasticIn: return tessera::EaseElasticIn::create(action, easingOpt);
        case CCBKeyframe::kElasticOut: return tessera::EaseElasticOut::create(action, easingOpt);
        case CCBKeyframe::kElasticInOut: return tessera::EaseElasticInOut::create(action, easingOpt);
        case CCBKeyframe::kBounceIn: return tessera::EaseBounceIn::create(action);
        case CCBKeyframe::kBounceOut: return tessera::EaseBounceOut::create(action);
        case CCBKeyframe::kBounceInOut: return tessera::EaseBounceInOut::create(action);
        case CCBKeyframe::kBackIn: return tessera::EaseBackIn::create(action);
        case CCBKeyframe::kBackOut: return tessera::EaseBackOut::create(action);
        case CCBKeyframe::kBackInOut: return tessera::EaseBackInOut::create(action);
        default: break;
    }
    tessera::log("CCBReader: Unkown easing type %d", easingType);
    return action;
}

// Brings one property to a value, either over tweenDuration through an action or at once when the
// duration is 0 or less.
void CCBAnimationManager::setAnimatedProperty(const std::string& name, Node* node, Object* value,
                                              float tweenDuration) {
    if (tweenDuration > 0) {
        // A temporary keyframe at time tweenDuration, given to getAction() without a previous one,
        // yields an action of just that length: a tween of 0.3 runs from 0 to 0.3 s.
        CCBKeyframe* keyframe = CCBKeyframe::create();
        keyframe->setValue(value);
        keyframe->setTime(tweenDuration);
        keyframe->setEasingType(CCBKeyframe::kLinear);
        if (tessera::ActionInterval* action = getAction(nullptr, keyframe, name, node)) node->runAction(action);
        return;
    }
    // From here on the value is applied directly. The casts give null for a value of the wrong
    // kind, or for a node without colour or opacity support, and the matching branch then leaves
    // the node unchanged.
    auto* number = dynamic_cast<CCBValue*>(value);
    auto* rgba = dynamic_cast<tessera::RGBAProtocol*>(node);
    float x = 0, y = 0;
    if (name == "position") {
        if (readPair(value, x, y)) node->setPosition(absolutePosition(node, x, y));
    } else if (name == "scale") {
        if (readPair(value, x, y)) {
            if (storedType(node, "scale") == 1) {
                x *= CCBReader::getResolutionScale();
                y *= CCBReader::getResolutionScale();
            }
            node->setScaleX(x);
            node->setScaleY(y);
        }
    } else if (name == "skew") {
        if (readPair(value, x, y)) {
            node->setSkewX(x);
            node->setSkewY(y);
        }
    } else if (name == "rotation") {
        if (number) node->setRotation(number->getFloatValue());
    } else if (name == "rotationX") {
        if (number) node->setRotationX(number->getFloatValue());
    } else if (name == "rotationY") {
        if (number) node->setRotationY(number->getFloatValue());
    } else if (name == "opacity") {
        if (number && rgba) rgba->setOpacity(number->getByteValue());
    } else if (name == "displayFrame") {
        auto* sprite = dynamic_cast<tessera::Sprite*>(node);
        auto* frame = dynamic_cast<tessera::SpriteFrame*>(value);
        if (sprite && frame) sprite->setDisplayFrame(frame);
    } else if (name == "color") {
        auto* color = dynamic_cast<Color3BWapper*>(value);
        if (color && rgba) rgba->setColor(color->getColor());
    } else if (name == "visible") {
        if (number) node->setVisible(number->getBoolValue());
    } else {
        tessera::log("unsupported property name is %s", name.c_str());
    }
}

// Sets the state a property has at the start of a run. A property without keyframes falls back to
// the node's base value, and if there is none it stays as it is.
void CCBAnimationManager::setFirstFrame(Node* node, CCBSequenceProperty* sequenceProperty, float tweenDuration) {
    Array* keyframes = sequenceProperty->getKeyframes();
    if (keyframes->count() == 0) {
        if (Object* base = getBaseValue(node, sequenceProperty->getName()))
            setAnimatedProperty(sequenceProperty->getName(), node, base, tweenDuration);
        return;
    }
    // Unlike the values, the keyframe objects themselves are cast unchecked, so the array may hold
    // nothing but CCBKeyframes.
    auto* first = static_cast<CCBKeyframe*>(keyframes->getObjectAtIndex(0));
    setAnimatedProperty(sequenceProperty->getName(), node, first->getValue(), tweenDuration);
}

// Queues everything after the first keyframe as one action sequence; setFirstFrame() has already
// dealt with the first. With fewer than two keyframes there is nothing to move towards.
void CCBAnimationManager::runAction(Node* node, CCBSequenceProperty* sequenceProperty, float tweenDuration) {
    Array* keyframes = sequenceProperty->getKeyframes();
    const unsigned int count = keyframes->count();
    if (count < 2) return;
    Array* actions = Array::create();
    auto* first = static_cast<CCBKeyframe*>(keyframes->getObjectAtIndex(0));
    // Waits until the first keyframe's time, shifted by the tween. Keyframes at 0.2, 0.7 and 1.0
    // with a tween of 0.3 give a delay of 0.5 and actions of 0.5 and 0.3, ending at 1.3.
    const float delay = first->getTime() + tweenDuration;
    if (delay > 0) actions->addObject(tessera::DelayTime::create(delay));
    for (unsigned int i = 1; i < count; ++i) {
        auto* previous = static_cast<CCBKeyframe*>(keyframes->getObjectAtIndex(i - 1));
        auto* next = static_cast<CCBKeyframe*>(keyframes->getObjectAtIndex(i));
        // The easing is that of the keyframe an action starts from, so the last keyframe's own
        // easing has no effect.
        if (tessera::ActionInterval* action = getAction(previous, next, sequenceProperty->getName(), node))
            actions->addObject(getEaseAction(action, previous->getEasingType(), previous->getEasingOpt()));
    }
    if (actions->count() > 0) node->runAction(tessera::Sequence::create(actions));
}

// Stops the root as well as the nodes with timelines, because the completion timer and the
// callback and sound channels run on the root. The delegate and the completion callback are not
// told.
void CCBAnimationManager::stopAllAnimations() {
    if (_rootNode) _rootNode->stopAllActions();
    forgetGoneNodes();
    for (auto* e = _nodeSequences->firstElement(); e; e = e->getNext())
        if (Node* node = liveNode(e->getIntKey())) node->stopAllActions();
    _runningSequence = nullptr;
}

// Starts a sequence in place of whatever is running. A positive tweenDuration blends from the
// present state to the first frame and moves the keyframes and the completion back by as much.
void CCBAnimationManager::runAnimationsForSequenceIdTweenDuration(int sequenceId, float tweenDuration) {
    // Stopping the root also cancels the completion of a sequence still running.
    if (_rootNode) _rootNode->stopAllActions();
    CCBSequence* sequence = getSequence(sequenceId);
    if (!sequence || !_rootNode) {
        // No such sequence: the current timeline stops and nothing else starts.
        stopAllAnimations();
        return;
    }
    // The sequence is read again after the nodes have been worked through, so it is held until the
    // method returns.
    tessera::Retained<CCBSequence> keep(sequence);
    forgetGoneNodes();
    for (auto* e = _nodeSequences->firstElement(); e; e = e->getNext()) {
        Node* node = liveNode(e->getIntKey());
        if (!node) continue;
        // Old actions have to go before new ones are added, or both would drive the same
        // properties.
        node->stopAllActions();
        // Collects the properties this sequence has a timeline for. The others return to their
        // base values below, so that changes left by an earlier sequence do not remain.
        std::set<std::string> animated;
        // Scripts add nodes with dictionaries of their own: entries of other kinds are skipped.
        auto* sequences = dynamic_cast<Dictionary*>(e->getObject());
        auto* properties = sequences ? dynamic_cast<Dictionary*>(sequences->objectForKey(intptr_t(sequenceId))) : nullptr;
        if (properties) {
            for (auto* p = properties->firstElement(); p; p = p->getNext()) {
                auto* property = dynamic_cast<CCBSequenceProperty*>(p->getObject());
                if (!property) continue;
                animated.insert(property->getName());
                setFirstFrame(node, property, tweenDuration);
                runAction(node, property, tweenDuration);
            }
        }
        if (auto* base = dynamic_cast<Dictionary*>(_baseValues->objectForKey(e->getIntKey()))) {
            for (auto* b = base->firstElement(); b; b = b->getNext()) {
                if (!animated.count(b->getStrKey()) && b->getObject())
                    setAnimatedProperty(b->getStrKey(), node, b->getObject(), tweenDuration);
            }
        }
    }
    // Started after the loop because the loop stops every action of each node it visits, and the
    // root may be among them. A sequence of 2 s with a tween of 0.25 completes after 2.25 s.
    _rootNode->runAction(tessera::Sequence::createWithTwoActions(
        tessera::DelayTime::create(sequence->getDuration() + tweenDuration),
        tessera::CallFunc::create(this, callfunc_selector(CCBAnimationManager::sequenceCompleted))));
    // The callback and sound channels are separate actions on the root, next to the timer, so
    // stopping the root ends all three.
    if (CCBSequenceProperty* channel = sequence->getCallbackChannel()) {
        if (auto* action = dynamic_cast<tessera::Action*>(actionForCallbackChannel(channel))) _rootNode->runAction(action);
    }
    if (CCBSequenceProperty* channel = sequence->getSoundChannel()) {
        if (auto* action = dynamic_cast<tessera::Action*>(actionForSoundChannel(channel))) _rootNode->runAction(action);
    }
    _runningSequence = sequence;
}

void CCBAnimationManager::runAnimationsForSequenceNamedTweenDuration(const char* name, float tweenDuration) {
    runAnimationsForSequenceIdTweenDuration(getSequenceId(name), tweenDuration);
}

void CCBAnimationManager::runAnimationsForSequenceNamed(const char* name) {
    runAnimationsForSequenceNamedTweenDuration(name, 0);
}

// Called by the timer on the root. The order matters: the state is copied and cleared first, then
// the listeners are told, then the chained sequence starts.
void CCBAnimationManager::sequenceCompleted() {
    if (!_runningSequence) return;
    // A listener may let go of its last reference to this manager; this one keeps it alive until
    // the chained sequence has been started.
    tessera::Retained<CCBAnimationManager> self(this);
    const std::string name = _runningSequence->getName();
    const int chained = _runningSequence->getChainedSequenceId();
    // Cleared before the listeners run, so they find nothing running and can start a sequence
    // themselves. The name and the chained id were copied above for the same reason.
    _runningSequence = nullptr;
    if (_lastCompletedSequenceName != name) _lastCompletedSequenceName = name;
    if (_delegate) _delegate->animationSequenceCompleted(name.c_str());
    if (_target && _animationCompleteCallbackFunc) (_target.get()->*_animationCompleteCallbackFunc)();
    // An id of -1 means no chained sequence. Coming after the listeners, a chained run takes the
    // place of any sequence they have just started.
    if (chained != -1) runAnimationsForSequenceIdTweenDuration(chained, 0);
}

namespace {

// A channel's keyframes in order, each action after a delay up to its keyframe's time; null when
// no keyframe gives an action.
Object* channelSequence(CCBSequenceProperty* channel, const std::function<tessera::FiniteTimeAction*(Array*)>& make) {
    if (!channel) return nullptr;
    Array* actions = Array::create();
    float lastTime = 0;
    Array* keyframes = channel->getKeyframes();
    for (unsigned int i = 0; i < keyframes->count(); ++i) {
        auto* keyframe = static_cast<CCBKeyframe*>(keyframes->getObjectAtIndex(i));
        // Keyframe times count from the start of the channel, while the actions run one after
        // another, so only the difference is waited. Times 0.5, 0.5 and 2 give delays of 0.5, none
        // and 1.5.
        const float delay = keyframe->getTime() - lastTime;
        // Moves on even when the keyframe turns out to give no action, since its delay has been
        // queued and later keyframes must keep their times.
        lastTime = keyframe->getTime();
        if (delay > 0) actions->addObject(tessera::DelayTime::create(delay));
        if (auto* value = dynamic_cast<Array*>(keyframe->getValue()))
            if (tessera::FiniteTimeAction* action = make(value)) actions->addObject(action);
    }
    // Delays count here as well: keyframes later than time 0 that give no action still produce a
    // sequence, made of waiting only.
    if (actions->count() == 0) return nullptr;
    return tessera::Sequence::create(actions);
}

// The texts of a keyframe's value (name and target type, or sound file, pitch, pan and gain).
bool texts(Array* value, unsigned int count, tessera::String** out) {
    // Extra elements are allowed and ignored. After a false return, out may be partly filled and
    // must not be read.
    if (value->count() < count) return false;
    for (unsigned int k = 0; k < count; ++k)
        if (!(out[k] = dynamic_cast<tessera::String*>(value->getObjectAtIndex(k)))) return false;
    return true;
}

}  // namespace

// Turns the callback keyframes into calls. Targets and selectors are looked up when the sequence
// starts, not when a keyframe is reached, so later changes of the owner or the stored call
// functions do not affect the current run.
Object* CCBAnimationManager::actionForCallbackChannel(CCBSequenceProperty* channel) {
    return channelSequence(channel, [this](Array* value) -> tessera::FiniteTimeAction* {
        tessera::String* parts[2];
        if (!texts(value, 2, parts)) return nullptr;
        const std::string name = parts[0]->getString();
        const int targetType = std::atoi(parts[1]->getCString());
        if (_jsControlled) {
            // The key joins the target type and the name, for example "1:onHit" for type 1 and the
            // name onHit. Call functions given to setCallFunc() are found only under this form.
            const std::string key = std::to_string(targetType) + ":" + name;
            auto* callFunc = dynamic_cast<tessera::CallFunc*>(_keyframeCallFuncs->objectForKey(key));
            // A clone is queued so that the stored call function can serve several keyframes and
            // later runs, each with an action of its own.
            return callFunc ? callFunc->clone() : nullptr;
        }
        // Type 1 is the root node and type 2 the owner. Any other type, including the 0 that
        // atoi() gives for text that is no number, has no target and so no action.
        Object* target = targetType == 1 ? static_cast<Object*>(_rootNode.get()) : targetType == 2 ? _owner.get() : nullptr;
        auto* resolver = dynamic_cast<CCBSelectorResolver*>(target);
        if (!resolver || name.empty()) return nullptr;
        tessera::SEL_CallFuncN selector = resolver->onResolveCCBCCCallFuncSelector(target, name.c_str());
        return selector ? tessera::CallFuncN::create(target, selector) : nullptr;
    });
}

// The numbers are parsed from their texts when the sequence starts. A keyframe with fewer than
// four texts plays nothing.
Object* CCBAnimationManager::actionForSoundChannel(CCBSequenceProperty* channel) {
    return channelSequence(channel, [](Array* value) -> tessera::FiniteTimeAction* {
        tessera::String* parts[4];
        if (!texts(value, 4, parts)) return nullptr;
        return CCBSoundEffect::create(parts[0]->getCString(), parts[1]->floatValue(), parts[2]->floatValue(),
                                      parts[3]->floatValue());
    });
}

// Storing under a name already in use replaces the earlier call function. These entries are read
// only while _jsControlled is set.
void CCBAnimationManager::setCallFunc(tessera::CallFunc* callFunc, const std::string& callbackName) {
    _keyframeCallFuncs->setObject(callFunc, callbackName);
}

// Both parts are needed for a call on completion; passing null for either turns it off. The
// callback runs after the delegate and stays set for later sequences.
void CCBAnimationManager::setAnimationCompletedCallback(Object* target, tessera::SEL_CallFunc callback) {
    _target = target;
    _animationCompleteCallbackFunc = callback;
}

}  // namespace tessera::extension
