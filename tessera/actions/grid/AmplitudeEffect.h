#pragma once
// The shape several grid effects share: a count of waves (or twirls, or jumps) over the action,
// an amplitude and an amplitude rate that scales it (1 at creation and in every clone).
#include "tessera/actions/grid/GridAction.h"

namespace tessera {

template <typename Base>
class AmplitudeEffect : public Base {
public:
    float getAmplitude() const { return _amplitude; }
    void setAmplitude(float amplitude) { _amplitude = amplitude; }
    float getAmplitudeRate() const { return _amplitudeRate; }
    void setAmplitudeRate(float amplitudeRate) { _amplitudeRate = amplitudeRate; }

protected:
    bool initWithAmplitude(float duration, const Size& gridSize, unsigned count, float amplitude) {
        if (!Base::initWithDuration(duration, gridSize)) return false;
        _count = count;
        _amplitude = amplitude;
        _amplitudeRate = 1.0f;
        return true;
    }
    // pi * t * count * 2: the angle of the waves at time t.
    float phase(float time) const { return kGridPi * time * static_cast<float>(_count) * 2.0f; }
    // A wave value times the amplitude and its rate.
    float scaled(float wave) const { return wave * _amplitude * _amplitudeRate; }

    unsigned _count = 0;
    float _amplitude = 0.0f;
    // 0 until initialised (an effect made by its plain constructor, as scripts make it with new).
    float _amplitudeRate = 0.0f;
};

}  // namespace tessera
