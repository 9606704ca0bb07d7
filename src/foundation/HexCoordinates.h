#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>

namespace tuko {

struct Vector2 {
    float x = 0.0f;
    float y = 0.0f;
};

struct Vector3 {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
};

// One cell of the flat-topped hex grid in cube coordinates. Direction indices 0..5 run
// clockwise from north (+z); the opposite of d is (d + 3) % 6. Tile sides use these indices.
class HexCoordinates {
public:
    constexpr HexCoordinates() = default;
    constexpr HexCoordinates(std::int32_t q, std::int32_t r) : Q(q), R(r), S(Wrap(-static_cast<std::int64_t>(q) - r)) {}
    // Stores the three values as given; only this constructor can break Q + R + S = 0.
    constexpr HexCoordinates(std::int32_t q, std::int32_t r, std::int32_t s) : Q(q), R(r), S(s) {}

    std::int32_t Q = 0;
    std::int32_t R = 0;
    std::int32_t S = 0;

    static const std::array<HexCoordinates, 6> Directions;

    friend constexpr HexCoordinates operator+(HexCoordinates a, HexCoordinates b)
    {
        return {Add(a.Q, b.Q), Add(a.R, b.R), Add(a.S, b.S)};
    }
    friend constexpr HexCoordinates operator-(HexCoordinates a, HexCoordinates b)
    {
        return {Sub(a.Q, b.Q), Sub(a.R, b.R), Sub(a.S, b.S)};
    }
    friend constexpr HexCoordinates operator*(HexCoordinates a, std::int32_t k)
    {
        return {Mul(a.Q, k), Mul(a.R, k), Mul(a.S, k)};
    }
    friend constexpr bool operator==(HexCoordinates a, HexCoordinates b) = default;

    // Same value under the grid's hash; used by every map keyed by cells.
    constexpr std::int32_t GetHashCode() const
    {
        std::uint32_t h = 17u;
        h = h * 23u + static_cast<std::uint32_t>(Q);
        h = h * 23u + static_cast<std::uint32_t>(R);
        h = h * 23u + static_cast<std::uint32_t>(S);
        return static_cast<std::int32_t>(h);
    }

    // "Q,R"; S is implied and not written. The saved-board reader parses this form.
    std::string ToString() const;

    static std::int32_t Distance(HexCoordinates a, HexCoordinates b);
    // Twice the distance; the A* heuristic.
    static std::int32_t DistanceValue(HexCoordinates a, HexCoordinates b);

    static Vector2 CoordinatesToPosition2D(HexCoordinates c);
    static Vector3 CoordinatesToPosition3D(HexCoordinates c);
    static HexCoordinates Position2DToCoordinates(Vector2 p);
    static HexCoordinates Position3DToCoordinates(Vector3 p);

private:
    static constexpr std::int32_t Wrap(std::int64_t v) { return static_cast<std::int32_t>(static_cast<std::uint32_t>(v)); }
    static constexpr std::int32_t Add(std::int32_t a, std::int32_t b)
    {
        return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) + static_cast<std::uint32_t>(b));
    }
    static constexpr std::int32_t Sub(std::int32_t a, std::int32_t b)
    {
        return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) - static_cast<std::uint32_t>(b));
    }
    static constexpr std::int32_t Mul(std::int32_t a, std::int32_t b)
    {
        return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) * static_cast<std::uint32_t>(b));
    }
};

inline constexpr std::array<HexCoordinates, 6> HexCoordinates::Directions = {
    HexCoordinates(0, 1, -1), HexCoordinates(1, 0, -1), HexCoordinates(1, -1, 0),
    HexCoordinates(0, -1, 1), HexCoordinates(-1, 0, 1),  HexCoordinates(-1, 1, 0),
};

constexpr int OppositeDirection(int d) { return (d + 3) % 6; }

}  // namespace tuko

template <>
struct std::hash<tuko::HexCoordinates> {
    std::size_t operator()(const tuko::HexCoordinates& c) const noexcept
    {
        return static_cast<std::size_t>(static_cast<std::uint32_t>(c.GetHashCode()));
    }
};
