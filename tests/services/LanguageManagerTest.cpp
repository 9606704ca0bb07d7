/*
 * Checks how the language manager picks its language, looks up texts and switches tables, and
 * which addresses the privacy link accepts. English is the only language built in, so switching is
 * tested with a tiny second collection added by the test. The current language is written to the
 * config at start and on each change. A text that is absent or empty shows its id between
 * exclamation marks.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/FrameLoop.h"
#include "engine/scene/Scene.h"
#include "foundation/GameConfig.h"
#include "services/LanguageManager.h"
#include "services/PrivacyPolicySettings.h"

namespace tuko {
namespace {

// A second language that knows only a couple of words.
class LanguageTest final : public LanguageTextCollection {
public:
    void AddTexts(const AddText& addText) const override
    {
        addText(LanguageTextId::Yes, "Ja");
        // An empty text is registered on purpose, to show that it is treated like one that was not
        // registered.
        addText(LanguageTextId::No, "");
    }
};

class LanguageManagerTest : public ::testing::Test {
protected:

    LanguageManager& Create(std::string deviceLanguage)
    {
        // The callback holds its own copy of the name, so it stays valid after this function has
        // returned.
        return scene.CreateNode("Language").Add<LanguageManager>([deviceLanguage] { return deviceLanguage; });
    }

    engine::FrameLoop loop{1};
    engine::Scene scene{loop};
};

TEST_F(LanguageManagerTest, StartUpChoiceAndItsPreference)
{
    // Each pair must end in English, whether the stored name is absent, unknown or empty, and also
    // when the device speaks a language that has no texts.
    struct Case {
        const char* stored;  // nullptr: no preference
        const char* device;
    };
    for (const Case c : {Case{nullptr, "French"}, Case{nullptr, "English"}, Case{"Klingon", "English"},
             Case{"English", "French"}, Case{"", "German"}}) {
        // A string must not be built from a null pointer, so a missing preference is replaced by a
        // word for the trace.
        SCOPED_TRACE(std::string(c.stored ? c.stored : "(none)") + " / " + c.device);
        GameConfig::UseInMemory();
        // Null leaves the key unset, while "" stores an empty value; these are two separate cases.
        if (c.stored) {
            GameConfig::SetString("Language", c.stored);
        }
        engine::Scene fresh(loop);
        auto& manager = fresh.CreateNode("Language").Add<LanguageManager>([c] { return std::string(c.device); });
        EXPECT_EQ(LanguageManager::Instance(), &manager);
        EXPECT_EQ(manager.CurrentLanguageName(), "English");
        // The choice is written back at start, so a stored "Klingon" is replaced by the language
        // really in use.
        EXPECT_EQ(GameConfig::GetString("Language", ""), "English");
        EXPECT_EQ(manager.GetText(LanguageTextId::Yes), "Yes");
        EXPECT_EQ(manager.Languages(), std::vector<std::string>{"English"});
    }
}

TEST_F(LanguageManagerTest, MissingTextsShowTheirIdAndTryGetSaysSo)
{
    auto& manager = Create("English");
    std::string text;
    // The call returns false but still fills the text, so a caller that ignores the result shows
    // the id instead of a stale string.
    EXPECT_FALSE(manager.TryGetText(LanguageTextId::Tutorial17, text));
    EXPECT_EQ(text, "!!! Tutorial17 !!!");
    EXPECT_EQ(manager.GetText(LanguageTextId::Tutorial17), "!!! Tutorial17 !!!");
    EXPECT_TRUE(manager.TryGetText(LanguageTextId::QuitPrompt, text));
    EXPECT_EQ(text, "Are you sure you want to quit TUKO?");

    // Every other id has an English text.
    for (const LanguageTextId id : AllLanguageTextIds()) {
        // Tutorial17 is the one id without an English text. An id added later without words makes
        // this loop fail and names itself.
        if (id != LanguageTextId::Tutorial17) {
            EXPECT_TRUE(manager.TryGetText(id, text)) << ToString(id);
        }
    }
}

TEST_F(LanguageManagerTest, EnglishTextsKeepTheirMarkup)
{
    auto& manager = Create("English");
    struct Row {
        LanguageTextId id;
        const char* text;
    };
    for (const Row& row : {
             Row{LanguageTextId::SFX, "Sounds"},
             Row{LanguageTextId::BatterySaver, "Battery saver mode"},
             Row{LanguageTextId::Victory5, "You fixed it! Superb!"},
             Row{LanguageTextId::Tutorial4,
                 "These are the <color=#ffff00>start</color> and <color=#ffff00>end</color> tiles of the waterway."},
             Row{LanguageTextId::Tutorial7, "<color=#ffff00>Select the highlighted tile.</color>"},
             Row{LanguageTextId::Tutorial22, "Ruvo's mess is all cleaned up!"},
         }) {
        EXPECT_EQ(manager.GetText(row.id), row.text) << ToString(row.id);
    }
    const std::string policy = manager.GetText(LanguageTextId::PrivacyPolicyContent);
    // Searching backwards from position 0 can only match at the very start, so this is a test for
    // the beginning of the text.
    EXPECT_EQ(policy.rfind("It's important that you understand", 0), 0u);
    // The manager hands the placeholder out untouched; putting the address in is the job of
    // PrivacyPolicySettings::Format.
    EXPECT_NE(policy.find("<size=35><u><link=\"{0}\">Morvane's Privacy Policy</link></u></size>"), std::string::npos);
    EXPECT_TRUE(policy.ends_with("so we can provide you a better service"));
    EXPECT_EQ(std::count(policy.begin(), policy.end(), '\n'), 19);
}

TEST_F(LanguageManagerTest, ChangingLanguageReplacesTheWholeTableAndTellsListeners)
{
    auto& manager = Create("English");
    manager.AddLanguage("Test", std::make_unique<LanguageTest>());
    int changes = 0;
    // The subscription is kept in a variable for the whole test, so that the counter goes on
    // hearing changes.
    const auto onLanguageChanged = manager.OnLanguageChanged.Subscribe([&] { ++changes; });

    // Adding a language does not switch to it: English is still current, so choosing it again must
    // not notify anyone.
    manager.SetCurrentLanguage("English");  // already current
    EXPECT_EQ(changes, 0);

    manager.SelectNextLanguage();
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(manager.CurrentLanguageName(), "Test");
    EXPECT_EQ(GameConfig::GetString("Language", ""), "Test");
    EXPECT_EQ(manager.GetText(LanguageTextId::Yes), "Ja");
    EXPECT_EQ(manager.GetText(LanguageTextId::No), "!!! No !!!");  // empty counts as missing
    EXPECT_EQ(manager.GetText(LanguageTextId::Back), "!!! Back !!!");  // English does not leak through

    // With two languages the choice goes from the second back to the first, and the English texts
    // must all be loaded again.
    manager.SelectNextLanguage();  // wraps around
    EXPECT_EQ(manager.CurrentLanguageName(), "English");
    EXPECT_EQ(manager.GetText(LanguageTextId::Back), "Back");
    EXPECT_EQ(changes, 2);
}

TEST_F(LanguageManagerTest, OneLanguageMakesSelectNextANoOp)
{
    auto& manager = Create("English");
    int changes = 0;
    const auto onLanguageChanged = manager.OnLanguageChanged.Subscribe([&] { ++changes; });
    manager.SelectNextLanguage();
    // The next language after the only one is itself, and that does not count as a change.
    EXPECT_EQ(changes, 0);
}

TEST(PrivacyPolicySettings, OnlyWebAddressesBecomeTheLinkTarget)
{
    PrivacyPolicySettings settings;
    EXPECT_TRUE(IsWebAddress(settings.LinkTarget()));
    // Each entry breaks one rule: another scheme, no host, a single slash, a character that would
    // end the link tag, a space, or no text at all.
    for (const char* bad : {"javascript:alert(1)", "file:///etc/passwd", "ftp://host/x", "https://", "http:/x",
             "https://a\"><b>x", "https://a b", "mailto:someone@example.com", ""}) {
        EXPECT_FALSE(settings.SetLinkTarget(bad)) << bad;
        // A refused address changes nothing, so the default target stays in use.
        EXPECT_EQ(settings.LinkTarget(), PrivacyPolicySettings::DefaultLinkTarget);
    }
    // The scheme is accepted in capitals, and the address is kept exactly as given.
    EXPECT_TRUE(settings.SetLinkTarget("HTTPS://Example.org/privacy?x=1"));
    // Both placeholders are filled, the one inside the tag and the one in the visible text.
    EXPECT_EQ(settings.Format("<link=\"{0}\">a</link> {0}"),
        "<link=\"HTTPS://Example.org/privacy?x=1\">a</link> HTTPS://Example.org/privacy?x=1");
}

}  // namespace
}  // namespace tuko
