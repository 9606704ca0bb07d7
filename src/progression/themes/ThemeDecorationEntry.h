#pragma once

namespace tuko {

class GameTileDecoration;

// A decoration model and how likely it is drawn against the others (and against no decoration).
class ThemeDecorationEntry {
public:
    ThemeDecorationEntry() = default;
    ThemeDecorationEntry(const GameTileDecoration* decorationTemplate, float weight)
        : _template(decorationTemplate), _weight(weight)
    {
    }

    const GameTileDecoration* Template() const { return _template; }
    float Weight() const { return _weight; }
    void SetWeight(float weight) { _weight = weight; }

private:
    const GameTileDecoration* _template = nullptr;
    float _weight = 0.0f;
};

}  // namespace tuko
