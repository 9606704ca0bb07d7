/*
 * Turns a tile's three waterway slots into model indices and angles. The ground model comes from
 * the first waterway or from an end piece, while passing pieces of the second and third get models
 * of their own, shaped by what they cross. The caller's goal flags carry over between calls, so
 * build order decides which end piece gets which art.
 */
#include "board/TileModelChoice.h"

#include <cstdlib>

namespace tuko {

namespace {

bool Passes(const Tile::Path& p) { return p.Exists && p.Exit != -1; }
bool IsEndPiece(const Tile::Path& p) { return p.Exists && p.Exit == -1; }

// Models are authored from side 0; a turn puts that side onto the right board side.
float TurnOf(const Tile::Path& p) { return 60.0f * static_cast<float>(p.Exit - p.Enter <= 2 ? p.Exit : p.Enter); }

}  // namespace

TileModelChoice ChooseTileModels(const Tile& tile, int lookOffset, std::array<bool, 3>* goalsSet)
{
    std::array<bool, 3> unused{};
    // Without the caller's flags a fresh all-false set serves this call alone, so nothing is
    // remembered for the next tile.
    std::array<bool, 3>& goals = goalsSet ? *goalsSet : unused;

    const Tile::Path p0 = tile.GetPath(0);
    const Tile::Path p1 = tile.GetPath(1);
    const Tile::Path p2 = tile.GetPath(2);

    TileModelChoice choice;
    // A tile whose only water passes on the second or third waterway keeps this empty ground. An
    // offset of 5 would already name Path1_Straight.
    choice.tileVariant = TileVariant::Empty + lookOffset;
    choice.tileAngle = 0.0f;

    if (p0.Exists) {
        if (p0.Exit != -1) {
            const TileVariant shape = p0.IsTurn    ? TileVariant::Path1_Turn
                                      : p0.IsCurve ? TileVariant::Path1_Curve
                                                   : TileVariant::Path1_Straight;
            choice.tileVariant = shape + lookOffset;
            // A curve from side 0 to 2 has a difference of 2, so Exit gives 120 degrees, which
            // carries model sides 0 and 4 onto 2 and 0. A straight from 1 to 4 uses Enter: 60
            // degrees.
            choice.tileAngle = TurnOf(p0);
        } else {
            choice.tileVariant = goals[0] ? TileVariant::Path1_Start : TileVariant::Path1_End;
            goals[0] = true;
            choice.tileAngle = 60.0f * static_cast<float>(p0.Enter);
        }
    }
    // A tile has one ground model, so a later waterway's end piece replaces what was picked above.
    if (IsEndPiece(p1)) {
        choice.tileVariant = goals[1] ? TileVariant::Path2_Start : TileVariant::Path2_End;
        goals[1] = true;
        choice.tileAngle = 60.0f * static_cast<float>(p1.Enter);
    }
    if (IsEndPiece(p2)) {
        choice.tileVariant = goals[2] ? TileVariant::Path3_Start : TileVariant::Path3_End;
        goals[2] = true;
        choice.tileAngle = 60.0f * static_cast<float>(p2.Enter);
    }

    if (Passes(p1)) {
        const int m = std::abs(p0.Enter - p1.Enter);
        const int f = std::abs(p0.Exit - p1.Exit);
        const bool cross = p0.Exists && p0.Crosses(p1);
        TilePathVariant variant;
        if (p1.IsTurn) {
            variant = TilePathVariant::Path2_Turn;
        } else if (p1.IsCurve) {
            if (!cross) {
                variant = TilePathVariant::Path2_Curve;
            } else if (!p0.IsCurve) {
                variant = TilePathVariant::Path2_CurveOverStraight;
            } else {
                // With p0 from 0 to 2 and p1 from 1 to 3, m and f are both 1 and p0 enters lower:
                // left. With the two exchanged it is right. p0 from 1 to 5 and p1 from 0 to 2 give
                // m = 1, f = 3: left again.
                const bool left = (p0.Enter < p1.Enter && m == 1 && f == 1) ||
                                  (p1.Enter < p0.Enter && ((m == 1 && f == 3) || (m == 3 && f == 1)));
                variant = left ? TilePathVariant::Path2_CurveLeftOverCurved : TilePathVariant::Path2_CurveRightOverCurved;
            }
        } else {
            if (!cross) {
                variant = TilePathVariant::Path2_Straight;
            } else if (p0.IsCurve) {
                variant = TilePathVariant::Path2_StraightOverCurved;
            } else {
                // Straights repeat after three steps of 60 degrees, so p1 entering at 0 with p0 at
                // 1, and p1 at 2 with p0 at 0, are the same picture turned: both are left.
                const bool left = (p1.Enter < p0.Enter && m == 1) || (p0.Enter < p1.Enter && m == 2);
                variant = left ? TilePathVariant::Path2_StraightOverLeftStraight
                               : TilePathVariant::Path2_StraightOverRightStraight;
            }
        }
        choice.hasPath2 = true;
        choice.path2Variant = variant;
        choice.path2Angle = TurnOf(p1);
        // A half turn keeps a straight on its two sides and swaps only the model's ends. With p0
        // from 0 to 4 and p1 from 2 to 5, m is 2 and the angle is 120 + 180 = 300.
        if (variant == TilePathVariant::Path2_StraightOverCurved && m == 2) {
            choice.path2Angle += 180.0f;
        }
    }

    if (Passes(p2)) {
        TilePathVariant variant;
        if (p2.IsTurn) {
            variant = TilePathVariant::Path3_Turn;
        } else if (!p2.IsCurve) {
            const bool hill = (p0.Exists && !p0.IsTurn) || (p1.Exists && !p1.IsTurn);
            variant = hill ? TilePathVariant::Path3_StraightHill : TilePathVariant::Path3_Straight;
        } else {
            // Two curves can lie side by side, such as 0 to 2 and 3 to 5, so the hill depends on a
            // real crossing.
            const bool hill = (p0.Exists && p0.Crosses(p2)) || (p1.Exists && p1.Crosses(p2));
            variant = hill ? TilePathVariant::Path3_CurveHill : TilePathVariant::Path3_Curve;
        }
        choice.hasPath3 = true;
        choice.path3Variant = variant;
        choice.path3Angle = TurnOf(p2);
    }
    return choice;
}

const char* TileVariantName(TileVariant variant)
{
    // The order must follow the enum, as entries are found by number; a missing entry would leave
    // a null pointer at the end.
    static constexpr const char* Names[TileVariantCount] = {
        "Empty", "Empty_Locked", "Empty_Variant1", "Empty_Variant2", "Empty_Variant3",
        "Path1_Straight", "Path1_Straight_Locked", "Path1_Straight_Variant1", "Path1_Straight_Variant2",
        "Path1_Straight_Variant3", "Path1_Curve", "Path1_Curve_Locked", "Path1_Curve_Variant1",
        "Path1_Curve_Variant2", "Path1_Curve_Variant3", "Path1_Turn", "Path1_Turn_Locked", "Path1_Turn_Variant1",
        "Path1_Turn_Variant2", "Path1_Turn_Variant3", "Path1_Start", "Path1_End", "Path2_Start", "Path2_End",
        "Path3_Start", "Path3_End"};
    const auto i = static_cast<std::int32_t>(variant);
    return i >= 0 && i < TileVariantCount ? Names[i] : "?";
}

const char* TilePathVariantName(TilePathVariant variant)
{
    static constexpr const char* Names[TilePathVariantCount] = {
        "Path2_Straight", "Path2_StraightOverLeftStraight", "Path2_StraightOverRightStraight",
        "Path2_StraightOverCurved", "Path2_Curve", "Path2_CurveOverStraight", "Path2_CurveLeftOverCurved",
        "Path2_CurveRightOverCurved", "Path2_Turn", "Path3_Straight", "Path3_StraightHill", "Path3_Curve",
        "Path3_CurveHill", "Path3_Turn"};
    const auto i = static_cast<std::int32_t>(variant);
    return i >= 0 && i < TilePathVariantCount ? Names[i] : "?";
}

}  // namespace tuko
