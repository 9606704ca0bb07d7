// The preference file: anything on disk must either read back whole or be refused, and what
// reads back must survive a save and a second read unchanged.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <variant>

#include "engine/prefs/PreferenceStore.h"

using tuko::engine::PreferenceStore;

namespace {

// Equal values, with every NaN equal to every other: a NaN written and read back is still one.
bool Same(const PreferenceStore::Value& a, const PreferenceStore::Value& b)
{
    const auto* x = std::get_if<float>(&a);
    const auto* y = std::get_if<float>(&b);
    if (x && y && std::isnan(*x) && std::isnan(*y)) {
        return true;
    }
    return a == b;
}

void RoundTrip(std::string_view text)
{
    std::string error;
    const auto values = PreferenceStore::Parse(text, error);
    if (!values) {
        return;
    }
    const auto reread = PreferenceStore::Parse(PreferenceStore::Serialize(*values), error);
    if (!reread || reread->size() != values->size()) {
        std::abort();
    }
    for (auto a = values->begin(), b = reread->begin(); a != values->end(); ++a, ++b) {
        if (a->first != b->first || !Same(a->second, b->second)) {
            std::abort();
        }
    }
}

// The text with the closing line it should have: an old one is dropped, the right count and
// checksum are added, so that fuzzed entries reach the parser. Random bytes almost never carry
// their own checksum.
std::string Resealed(std::string_view text)
{
    const std::size_t searchFrom = text.size() >= 2 ? text.size() - 2 : 0;
    const std::size_t newline = text.empty() ? std::string_view::npos : text.rfind('\n', searchFrom);
    const std::size_t lastLine = newline == std::string_view::npos ? 0 : newline + 1;
    std::string body(text.substr(lastLine).starts_with("end ") ? text.substr(0, lastLine) : text);
    if (!body.empty() && body.back() != '\n') {
        body += '\n';
    }
    return PreferenceStore::Seal(body);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    RoundTrip(text);  // the closing line and checksum checks
    RoundTrip(Resealed(text));
    return 0;
}
