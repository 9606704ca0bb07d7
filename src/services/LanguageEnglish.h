/*
 * Plugs English in as one of the collections LanguageManager can load.
 */
#pragma once

#include "services/LanguageTextCollection.h"

namespace tuko {

class LanguageEnglish final : public LanguageTextCollection {
public:
    void AddTexts(const AddText& addText) const override;
};

}  // namespace tuko
