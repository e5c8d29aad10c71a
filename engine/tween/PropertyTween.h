#pragma once
// Tweens that drive one value through a getter and a setter: the plain start-to-end
// tween here, punch and shake in EffectTweens.h.

#include "engine/tween/TweenCore.h"
#include "engine/tween/TweenValue.h"

namespace engine::detail {

// Reads the start value when the tween starts, and sets the exact start and end values
// at the two ends of a pass so that no float error is left behind.
template <TweenValue T>
class PropertyTween : public TweenCore {
  public:
    PropertyTween(TweenGetter<T> get, TweenSetter<T> set, float duration);
    void GiveStart(T start);
    void SetSnapping(bool snapping) { snapping_ = snapping; }

  protected:
    void Startup() override;
    void Render(double position) override;
    virtual void OnStartValue() {}
    // The value at eased progress e, strictly between the ends of a pass.
    virtual T Sample(float e) const = 0;
    virtual T EndValue() const = 0;

    T start_{};

  private:
    TweenGetter<T> get_;
    TweenSetter<T> set_;
    bool hasStart_ = false;
    bool snapping_ = false;
};

template <TweenValue T>
class ValueTween : public PropertyTween<T> {
  public:
    ValueTween(TweenGetter<T> get, TweenSetter<T> set, T end, float duration)
        : PropertyTween<T>(std::move(get), std::move(set), duration), end_(end) {}
    void SetRelative(bool relative) override { relative_ = relative; }

  protected:
    void OnStartValue() override;
    T Sample(float e) const override { return Mix(this->start_, end_, e); }
    T EndValue() const override { return end_; }

  private:
    T end_;
    bool relative_ = false;
};

}  // namespace engine::detail
