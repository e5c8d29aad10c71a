#pragma once
// Something with an opacity that an animation may drive: a UI canvas group or graphic,
// or (through the render module) a world renderer. The animator finds it among the
// components of the object a clip's alpha curve names.

namespace engine {

class AlphaTarget {
  public:
    virtual ~AlphaTarget() = default;
    virtual float Alpha() const = 0;
    virtual void SetAlpha(float alpha) = 0;
};

}  // namespace engine
