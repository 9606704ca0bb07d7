// The preference file: anything on disk must either read back whole or be refused, and what
// reads back must survive a save and a second read unchanged.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "engine/prefs/PreferenceStore.h"

using tuko::engine::PreferenceStore;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::string error;
    const auto values = PreferenceStore::Parse(text, error);
    if (!values) {
        return 0;
    }
    const std::string again = PreferenceStore::Serialize(*values);
    const auto reread = PreferenceStore::Parse(again, error);
    if (!reread || *reread != *values) {
        std::abort();
    }
    return 0;
}
