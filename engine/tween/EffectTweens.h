#pragma once
// Punch and shake: tweens that push a value around its start and bring it back exactly.

#include "engine/tween/OffsetCurves.h"
#include "engine/tween/PropertyTween.h"

namespace engine::detail {

template <OffsetValue T>
class PunchTween : public PropertyTween<T> {
  public:
    PunchTween(TweenGetter<T> get, TweenSetter<T> set, T punch, float duration, int vibrato,
               float elasticity);

  protected:
    T Sample(float e) const override;
    T EndValue() const override { return this->start_; }

  private:
    Vec3 punch_;
    int swings_;
    float elasticity_;
};

template <OffsetValue T>
class ShakeTween : public PropertyTween<T> {
  public:
    ShakeTween(TweenGetter<T> get, TweenSetter<T> set, T strength, float duration, int vibrato,
               float randomness, bool fadeOut);

  protected:
    // The random path is drawn when the shake starts, not when it is made.
    void OnStartValue() override;
    T Sample(float e) const override { return this->start_ + FromVec3<T>(path_.At(e)); }
    T EndValue() const override { return this->start_; }

  private:
    Vec3 strength_;
    int swings_;
    float randomness_;
    bool fadeOut_;
    ShakePath path_;
};

}  // namespace engine::detail
