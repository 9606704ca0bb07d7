// The level tool's parameters file: any text is read or refused with a message, never a crash.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "JsonReader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    tuko::tools::JsonValue value;
    std::string error;
    if (!tuko::tools::ParseJson(text, value, error) && error.empty()) {
        std::abort();  // a refusal always says why
    }
    return 0;
}
