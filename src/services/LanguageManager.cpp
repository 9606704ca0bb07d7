/*
 * Keeps one table of strings for the current language and refills it from a collection on each
 * switch. Creation registers English, then takes the stored preference or the system language and
 * passes it to SetCurrentLanguage, which fills the table, stores the choice and raises the change
 * event. Lookups index the table by id and never touch the collections. A language has to be added
 * before it is selected, because an unknown name falls back to English.
 */
#include "services/LanguageManager.h"

#include <cstdlib>
#include <utility>

#include "foundation/GameConfig.h"
#include "foundation/GameDataIds.h"
#include "services/LanguageEnglish.h"

namespace tuko {
namespace {

constexpr std::string_view kEnglish = "English";

}  // namespace

// An empty source is replaced by SystemLanguageName, so OnCreate can call _systemLanguage without
// a check.
LanguageManager::LanguageManager(SystemLanguageSource systemLanguage)
    : _systemLanguage(systemLanguage ? std::move(systemLanguage) : SystemLanguageSource(SystemLanguageName))
{
}

void LanguageManager::OnCreate()
{
    SceneSingleton::OnCreate();
    // Registered before any selection, since SetCurrentLanguage needs English as its fallback.
    AddLanguage(std::string(kEnglish), std::make_unique<LanguageEnglish>());

    std::string stored;
    if (GameConfig::TryGetString(GameDataIds::Language, stored) && !stored.empty()) {
        SetCurrentLanguage(stored);
        return;
    }
    const std::string system = _systemLanguage();
    // With only English registered, a system language of "French" is not in the map and English is
    // chosen.
    SetCurrentLanguage(_textsByLanguageId.contains(system) ? system : std::string(kEnglish));
}

void LanguageManager::AddLanguage(std::string name, std::unique_ptr<LanguageTextCollection> texts)
{
    // Copied here because the next line moves the name away.
    _languages.push_back(name);
    _textsByLanguageId[std::move(name)] = std::move(texts);
}

void LanguageManager::SetCurrentLanguage(std::string_view languageName)
{
    // Selecting the current language again neither saves nor raises the event. The pointer test
    // lets the very first selection through.
    if (languageName == _currentLanguageName && _currentLanguage) {
        return;
    }
    auto it = _textsByLanguageId.find(languageName);
    if (it == _textsByLanguageId.end()) {
        it = _textsByLanguageId.find(kEnglish);
    }
    if (it == _textsByLanguageId.end()) {
        return;  // not created yet: nothing to fall back on
    }
    // Taken from the map key, so after a fallback "English" is stored and not the name asked for.
    _currentLanguageName = it->first;
    _currentLanguage = it->second.get();
    Prepare(*_currentLanguage);
    GameConfig::SetString(GameDataIds::Language, _currentLanguageName);
    // Raised last, so listeners already read the new texts.
    OnLanguageChanged.Raise();
}

void LanguageManager::SelectNextLanguage()
{
    if (_languages.empty()) {
        return;
    }
    std::size_t next = 0;
    for (std::size_t i = 0; i < _languages.size(); ++i) {
        if (_languages[i] == _currentLanguageName) {
            // Wraps around: with three languages, index 2 gives (2 + 1) % 3 = 0. A current name
            // that is not listed leaves next at 0.
            next = (i + 1) % _languages.size();
            break;
        }
    }
    SetCurrentLanguage(_languages[next]);
}

void LanguageManager::Prepare(const LanguageTextCollection& collection)
{
    // Emptied first, so a text the new language lacks reads as missing and not in the previous
    // language.
    for (std::string& text : _textById) {
        text.clear();
    }
    collection.AddTexts([this](LanguageTextId id, std::string_view text) {
        // A negative id turns into a huge index, so the single size check below rejects it too.
        const auto index = static_cast<std::size_t>(id);
        if (index < _textById.size()) {
            _textById[index] = text;
        }
    });
}

bool LanguageManager::TryGetText(LanguageTextId textId, std::string& text) const
{
    const auto index = static_cast<std::size_t>(textId);
    if (index < _textById.size() && !_textById[index].empty()) {
        text = _textById[index];
        return true;
    }
    text = "!!! " + ToString(textId) + " !!!";
    return false;
}

std::string LanguageManager::GetText(LanguageTextId textId) const
{
    std::string text;
    TryGetText(textId, text);
    return text;
}

std::string SystemLanguageName()
{
    // The first locale variable that is set decides, as the C library would.
    const char* locale = nullptr;
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(name);
        // A variable set to an empty string counts as unset, and the next one is tried.
        if (value && *value) {
            locale = value;
            break;
        }
    }
    if (!locale) {
        return std::string(kEnglish);
    }
    // "de_DE.UTF-8" is cut to "de" and gives "German"; "C" matches no entry and ends as English.
    const std::string_view code = std::string_view(locale).substr(0, 2);
    static constexpr std::pair<std::string_view, std::string_view> kNames[] = {
        {"en", "English"}, {"fr", "French"}, {"de", "German"}, {"es", "Spanish"}, {"it", "Italian"},
        {"nl", "Dutch"}, {"pt", "Portuguese"}, {"pl", "Polish"}, {"ru", "Russian"}, {"sv", "Swedish"},
        {"da", "Danish"}, {"fi", "Finnish"}, {"nb", "Norwegian"}, {"no", "Norwegian"}, {"cs", "Czech"},
        {"tr", "Turkish"}, {"ja", "Japanese"}, {"ko", "Korean"}, {"zh", "Chinese"}, {"ar", "Arabic"},
    };
    for (const auto& [iso, english] : kNames) {
        if (code == iso) {
            return std::string(english);
        }
    }
    return std::string(kEnglish);
}

}  // namespace tuko
