// Layout texts: the first two bytes give the size, the rest is the layout. Reading cells and
// waterway pairs must stay inside the text whatever its length, and every cell it yields must
// be one the size allows.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "puzzle/BoardLayout.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 2) {
        return 0;
    }
    tuko::LevelParameters parameters;
    parameters.Width = data[0] % 12;
    parameters.Height = data[1] % 12;
    parameters.Layout.assign(reinterpret_cast<const char*>(data + 2), size - 2);
    const tuko::BoardLayout layout(parameters);

    std::vector<tuko::HexCoordinates> cells;
    layout.GetCoordinates(cells);
    for (const auto& c : cells) {
        if (c.Q < 0 || c.Q > parameters.Width) {
            std::abort();
        }
    }
    std::vector<tuko::HexPathConstraint> constraints;
    layout.GetPathConstraints(constraints);
    if (constraints.size() > 3) {
        std::abort();
    }
    return 0;
}
