/*
 * Plain holders: each setter stores what it is given, with no range check, sorting or conversion.
 * Objects sit in Retained handles, so a record keeps its value, keyframes and channels alive,
 * while the getters lend out raw pointers. A property is filled through the array it lends out,
 * there being no setter for it. The two channels of a sequence are ordinary property records too,
 * and stay null until they are set.
 */
#pragma once
// The timeline records a scene document is read into: a keyframe (time, easing, value), the
// keyframes of one property in one sequence, and a sequence with its callback and sound channels.
#include <string>

#include "tessera/base/Object.h"
#include "tessera/base/Retained.h"

namespace tessera {
class Array;
}

namespace tessera::extension {

class CCBKeyframe : public tessera::Object {
public:
    // Easing codes of the file format.
    enum EasingType : int {
        // The codes count up from 0, so inserting or reordering an entry shifts all those after
        // it: kCubicIn is 2, kElasticIn 5, kBounceIn 8, kBackIn 11.
        kInstant = 0,
        kLinear,
        kCubicIn,
        kCubicOut,
        kCubicInOut,
        kElasticIn,
        kElasticOut,
        kElasticInOut,
        kBounceIn,
        kBounceOut,
        kBounceInOut,
        kBackIn,
        kBackOut,
        kBackInOut,
    };

    static CCBKeyframe* create();

    tessera::Object* getValue() const { return _value; }
    void setValue(tessera::Object* value) { _value = value; }
    float getTime() const { return _time; }
    void setTime(float time) { _time = time; }
    // A plain int rather than the enum, so a code outside EasingType is stored unchanged and is
    // left to the code that reads it.
    int getEasingType() const { return _easingType; }
    void setEasingType(int type) { _easingType = type; }
    float getEasingOpt() const { return _easingOpt; }
    void setEasingOpt(float option) { _easingOpt = option; }

private:
    tessera::Retained<tessera::Object> _value;
    float _time = 0;
    // 0 is kInstant, so a keyframe whose easing is never set counts as a jump, not as linear.
    int _easingType = 0;
    float _easingOpt = 0;
};

class CCBSequenceProperty : public tessera::Object {
public:
    CCBSequenceProperty();
    ~CCBSequenceProperty() override;
    static CCBSequenceProperty* create();
    // Makes the keyframe array; the constructor runs it.
    virtual bool init();

    const std::string& getName() const { return _name; }
    void setName(const std::string& name) { _name = name; }
    int getType() const { return _type; }
    void setType(int type) { _type = type; }
    tessera::Array* getKeyframes() const { return _keyframes; }

private:
    std::string _name;
    int _type = 0;
    // Set by init, so calling init again swaps in an empty array and drops this record's hold on
    // the old one.
    tessera::Retained<tessera::Array> _keyframes;
};

class CCBSequence : public tessera::Object {
public:
    static CCBSequence* create();

    float getDuration() const { return _duration; }
    void setDuration(float duration) { _duration = duration; }
    const std::string& getName() const { return _name; }
    void setName(const std::string& name) { _name = name; }
    int getSequenceId() const { return _sequenceId; }
    void setSequenceId(int id) { _sequenceId = id; }
    int getChainedSequenceId() const { return _chainedSequenceId; }
    void setChainedSequenceId(int id) { _chainedSequenceId = id; }
    CCBSequenceProperty* getCallbackChannel() const { return _callbackChannel; }
    void setCallbackChannel(CCBSequenceProperty* channel) { _callbackChannel = channel; }
    CCBSequenceProperty* getSoundChannel() const { return _soundChannel; }
    void setSoundChannel(CCBSequenceProperty* channel) { _soundChannel = channel; }

private:
    float _duration = 0;
    std::string _name;
    // Both ids start at 0, an ordinary number and no "none" marker, so set them before anything
    // reads the record.
    int _sequenceId = 0;
    int _chainedSequenceId = 0;
    tessera::Retained<CCBSequenceProperty> _callbackChannel;
    tessera::Retained<CCBSequenceProperty> _soundChannel;
};

}  // namespace tessera::extension
