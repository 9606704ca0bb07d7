#pragma once

#include <functional>
#include <string_view>

#include "services/LanguageTextId.h"

namespace tuko {

// One language's texts. A collection only hands its texts over; the language manager keeps
// the table of the language in use.
class LanguageTextCollection {
public:
    using AddText = std::function<void(LanguageTextId id, std::string_view text)>;

    virtual ~LanguageTextCollection() = default;
    virtual void AddTexts(const AddText& addText) const = 0;
};

}  // namespace tuko
