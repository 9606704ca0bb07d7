#pragma once

#include <array>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Event.h"
#include "foundation/SceneSingleton.h"
#include "services/LanguageTextCollection.h"
#include "services/LanguageTextId.h"

namespace tuko {

// Knows the languages, picks one at creation (the "Language" preference, else the device's
// language, else English), holds the current language's texts and tells the screens when the
// language changes.
class LanguageManager : public SceneSingleton<LanguageManager> {
public:
    using SystemLanguageSource = std::function<std::string()>;

    // The device language comes from the platform by default; tests and tools pass their own.
    explicit LanguageManager(SystemLanguageSource systemLanguage = {});

    void AddLanguage(std::string name, std::unique_ptr<LanguageTextCollection> texts);
    void SetCurrentLanguage(std::string_view languageName);
    void SelectNextLanguage();

    // A missing or empty text reads "!!! <id name> !!!", so gaps show up on screen.
    std::string GetText(LanguageTextId textId) const;
    bool TryGetText(LanguageTextId textId, std::string& text) const;

    const std::vector<std::string>& Languages() const { return _languages; }
    const std::string& CurrentLanguageName() const { return _currentLanguageName; }

    engine::Event<> OnLanguageChanged;

protected:
    void OnCreate() override;

private:
    void Prepare(const LanguageTextCollection& collection);

    SystemLanguageSource _systemLanguage;
    std::map<std::string, std::unique_ptr<LanguageTextCollection>, std::less<>> _textsByLanguageId;
    std::vector<std::string> _languages;
    std::string _currentLanguageName;
    const LanguageTextCollection* _currentLanguage = nullptr;
    std::vector<std::string> _textById = std::vector<std::string>(LanguageTextIdCount);
};

// The device's language by its English name ("English", "French", …), from the locale
// environment; "English" when it cannot tell.
std::string SystemLanguageName();

}  // namespace tuko
