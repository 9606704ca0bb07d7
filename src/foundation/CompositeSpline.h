#pragma once

#include <memory>
#include <type_traits>
#include <vector>

#include "foundation/ISpline.h"

namespace tuko {

// Several splines run one after another as one curve over 0..1, each taking an equal share.
class CompositeSpline final : public ISpline {
public:
    CompositeSpline() = default;
    explicit CompositeSpline(std::vector<std::unique_ptr<ISpline>> splines);
    // Copies each segment: CompositeSpline(std::vector<CatmullRomSpline>{...}).
    template <class S>
        requires std::is_base_of_v<ISpline, S>
    explicit CompositeSpline(const std::vector<S>& splines)
    {
        for (const S& spline : splines) {
            _splines.push_back(std::make_unique<S>(spline));
        }
        UpdateStep();
    }

    glm::vec3 Evaluate(float t) const override;
    glm::vec3 EvaluateDerivative(float t) const override;

    std::size_t Count() const { return _splines.size(); }
    const ISpline& Spline(std::size_t index) const { return *_splines[index]; }
    // Which spline t falls on and where on it (t clamped to 0..1; t = 1 is the end of the last).
    void Locate(float t, std::size_t& index, float& localT) const;

private:
    void UpdateStep();

    std::vector<std::unique_ptr<ISpline>> _splines;
    float _splineStep = 1.0f;
};

}  // namespace tuko
