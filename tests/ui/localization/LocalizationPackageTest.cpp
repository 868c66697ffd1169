/*
 * Checks the parts beneath the localization manager: filling places in a text, writing numbers by
 * language, parsing a table, making pseudo texts and loading a folder of tables. The first tests
 * call static functions with literal input and compare the results; the settings tests load a
 * folder, shipped or written on the spot, into the shared LocalizationSettings and look at its
 * locales, tables and log. Bad input is expected to be logged or passed through while the rest
 * still works.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <set>
#include <string>
#include <vector>

#include "runtime/core/FrameLoop.h"
#include "tests/runtime/core/LogCapture.h"
#include "tests/runtime/io/TempFolder.h"
#include "tests/ui/localization/LocalizationTestSupport.h"
#include "ui/backkey/BackButtonController.h"
#include "ui/localization/LocalizationFormat.h"
#include "ui/localization/LocalizationSettings.h"
#include "ui/localization/MonthLocalizationKeys.h"
#include "ui/localization/NumberFormatter.h"
#include "ui/localization/PseudoLocalizer.h"
#include "ui/localization/StringTable.h"

namespace {

using Tarnwick::Value;
using Tarnwick::Spades::LocalizationFormat;
using Tarnwick::Spades::LocalizationSettings;
using Tarnwick::Spades::LocParameters;
using Tarnwick::Spades::MonthLocalizationKeys;
using Tarnwick::Spades::NumberFormatter;
using Tarnwick::Spades::PseudoLocalizer;
using Tarnwick::Spades::StringTable;

// A place is filled when its number has a parameter and its format is absent, n or N; anything
// else is copied unchanged, braces included.
TEST(LocalizationFormatTest, FillsNumberedPlacesAndLeavesTheRest) {
    struct Case {
        const char* text;
        LocParameters parameters;
        const char* locale;
        const char* expected;
    };
    // Without n a number is written plainly, so 2026 gets no separator, while {0:n} turns 1234567
    // into 1,234,567. Text that is no number, such as lots, goes in as it is. The twenty-digit
    // place number exceeds 64 bits and must not wrap round to a valid index.
    const Case cases[] = {
        {"Win {0} of {1}", {Value(3), Value(std::string("5"))}, "en", "Win 3 of 5"},
        {"{1}{0}{1}", {Value(std::string("a")), Value(std::string("b"))}, "en", "bab"},
        {"missing {2} and {x} and {", {Value(1)}, "en", "missing {2} and {x} and {"},
        {"no parameters {0}", {}, "en", "no parameters {0}"},
        {"year {0}", {Value(2026)}, "en", "year 2026"},
        {"{0:n} coins", {Value(1234567)}, "en", "1,234,567 coins"},
        {"{0:n} jetons", {Value(1234567)}, "fr", "1\u202f234\u202f567 jetons"},
        {"{0:n}", {Value(std::int64_t{-9876543210})}, "en", "-9,876,543,210"},
        {"{0:N}%", {Value(12.5)}, "fr", "12,5%"},
        {"{0:n}", {Value(std::string("2.25"))}, "en", "2.25"},
        {"{0:n}", {Value(std::string("lots"))}, "en", "lots"},
        {"{0:x}", {Value(1)}, "en", "{0:x}"},
        {"{99999999999999999999}", {Value(1)}, "en", "{99999999999999999999}"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(LocalizationFormat::Format(c.text, c.parameters, c.locale), c.expected) << c.text << " " << c.locale;
}

TEST(NumberFormatterTest, WritesNumbersByTheLanguagesConventions) {
    EXPECT_EQ(NumberFormatter::Format(std::int64_t{1250}, "en"), "1,250");
    EXPECT_EQ(NumberFormatter::Format(std::int64_t{1250}, "fr"), "1\u202f250");
    // Two decimals at most by default: 1234.5678 becomes 1,234.57, while 12.5 in the test above
    // stays 12,5 in French.
    EXPECT_EQ(NumberFormatter::Format(1234.5678, "en"), "1,234.57");
    EXPECT_EQ(NumberFormatter::Format(1234.5678, "fr"), "1\u202f234,57");
    // With no decimals asked for, one half goes down to 0, not up to 1.
    EXPECT_EQ(NumberFormatter::Format(0.5, "fr", 0), "0");
    EXPECT_EQ(NumberFormatter::Format(3.0, "en", -4), "3");
    // Values that are no ordinary number, and a code nobody ships, still give text.
    EXPECT_FALSE(NumberFormatter::Format(std::numeric_limits<double>::quiet_NaN(), "en").empty());
    EXPECT_FALSE(NumberFormatter::Format(std::numeric_limits<double>::infinity(), "fr").empty());
    EXPECT_EQ(NumberFormatter::Format(std::int64_t{7}, "not a locale"), "7");
}

TEST(StringTableTest, ReadsEntriesAndSkipsBrokenLinesNamingTheirPlace) {
    RuntimeTest::LogCapture log;
    const std::string text =
        "\xEF\xBB\xBF# comment\n"
        "greeting = Hello, {0}!\r\n"
        "\n"
        "  spaced   =   trimmed text  \n"
        "multi = one\\ntwo \\\\ three \\t\n"
        "empty =\n"
        "equals = a = b\n"
        "no equals sign here\n"
        " = no key\n"
        "two words = x\n"
        "greeting = again\n"
        "bad = \xC3\x28\n"
        "last = still read";
    const StringTable table = StringTable::Parse(text, "Table.en.txt");
    // The first equals sign splits, so the rest of a = b is text. Backslash n and a doubled
    // backslash are unescaped, backslash t is left alone, and the first of the two greetings is
    // kept.
    const StringTable::Entries expected = {{"greeting", "Hello, {0}!"}, {"spaced", "trimmed text"},
                                           {"multi", "one\ntwo \\ three \\t"}, {"empty", ""},
                                           {"equals", "a = b"}, {"last", "still read"}};
    EXPECT_EQ(table.GetEntries(), expected);
    const std::vector<std::string> errors = log.Errors();
    ASSERT_EQ(errors.size(), 5u) << log.Dump();
    for (const char* place : {"Table.en.txt:8:", "Table.en.txt:9:", "Table.en.txt:10:", "Table.en.txt:11:",
                              "Table.en.txt:12:"})
        EXPECT_TRUE(log.AnyErrorContains(place)) << place << "\n" << log.Dump();
}

TEST(PseudoLocalizerTest, AccentsLengthensAndBracketsButKeepsPlaces) {
    // Five letters gain two tildes; the shorter texts below gain one. The n inside {1:n} stays
    // plain, or the place could no longer be filled.
    EXPECT_EQ(PseudoLocalizer::Transform("Close"), "[Çłöšé~~]");
    EXPECT_EQ(PseudoLocalizer::Transform("{0} of {1:n}"), "[{0} öƒ {1:n}~]");
    EXPECT_EQ(PseudoLocalizer::Transform(""), "[]");
    // Letters beyond ASCII and an unclosed brace pass as they are.
    EXPECT_EQ(PseudoLocalizer::Transform("Été {"), "[Éŧé {~]");
}

// The shipped tables: both languages, the same keys, every key the game's code names, and nothing broken.
TEST(LocalizationSettingsTest, TheShippedTablesHoldEnglishAndFrenchWithTheSameKeys) {
    Runtime::FrameLoop loop;
    RuntimeTest::LogCapture log;
    auto& settings = LocalizationSettings::Current();
    settings.LoadFromFolder(LocalizationTests::ShippedFolder());
    EXPECT_EQ(log.Size(), 0u) << log.Dump();
    ASSERT_EQ(settings.AvailableLocales().size(), 2u);
    EXPECT_EQ(settings.AvailableLocales()[0].Code, "en");
    EXPECT_EQ(settings.AvailableLocales()[1].Code, "fr");
    EXPECT_EQ(settings.AvailableLocales()[1].Name, "Français");
    ASSERT_TRUE(settings.SelectedLocale());
    EXPECT_EQ(settings.SelectedLocale()->Code, "en");

    const auto* database = settings.GetStringDatabase();
    ASSERT_NE(database, nullptr);
    const StringTable* english = database->FindTable("GameLanguageTable", "en");
    const StringTable* french = database->FindTable("GameLanguageTable", "fr");
    ASSERT_TRUE(english && french);
    // Sets, so that the two files may list their keys in different orders; equality then catches a
    // key missing on either side.
    std::set<std::string> englishKeys, frenchKeys;
    for (const auto& entry : english->GetEntries()) englishKeys.insert(entry.first);
    for (const auto& entry : french->GetEntries()) frenchKeys.insert(entry.first);
    EXPECT_EQ(englishKeys, frenchKeys);

    // The back button and calendar keys come from the code's own constants, so a key changed there
    // without a table entry fails; the literal ones must be kept up by hand.
    std::vector<std::string> used = {"Back", "Continue", "Close", "Confirm", "Cancel", "error_title",
                                     "rewardedVideoError_message", "networkError_message",
                                     "toastPopupText_tryCounting",
                                     Tarnwick::Spades::BackButtonController::leaveGameTitleLocKey,
                                     Tarnwick::Spades::BackButtonController::leaveGameSubTitleLocKey,
                                     Tarnwick::Spades::BackButtonController::confirmLocKey,
                                     Tarnwick::Spades::BackButtonController::cancelLocKey};
    for (auto key : MonthLocalizationKeys::LongMonthKeys) used.emplace_back(key);
    for (auto key : MonthLocalizationKeys::ShortMonthKeys) used.emplace_back(key);
    for (auto key : MonthLocalizationKeys::ShortDayKeys) used.emplace_back(key);
    // Find gives a null pointer for an unknown key, hence the test before the dereference. An
    // empty text fails too, although the parser accepts one.
    for (const auto& key : used) {
        EXPECT_TRUE(english->Find(key) && !english->Find(key)->empty()) << key;
        EXPECT_TRUE(french->Find(key) && !french->Find(key)->empty()) << key;
    }
    // French puts a no-break space before the question mark, which keeps it from wrapping onto a
    // line of its own.
    EXPECT_EQ(*french->Find("leaveGame_confirmation_popup"), "Quitter la partie\u00a0?");
}

TEST(LocalizationSettingsTest, ABrokenLineOrALanguageWithoutTablesIsLoggedAndTheRestStillLoads) {
    Runtime::FrameLoop loop;
    RuntimeTest::LogCapture log;
    RuntimeTests::TempFolder folder;
    // Three errors are prepared for the count below: the third line here, de without a table, and
    // the second line of the English table. The es table and notes.md must not add another.
    folder.Write("Locales.txt", "en = English\nde = Deutsch\nbroken line\nfr = Français\n");
    folder.Write("GameLanguageTable.en.txt", "Close = Close\nthis line has no separator\nBack = Back\n");
    folder.Write("GameLanguageTable.fr.txt", "Close = Fermer\n");
    folder.Write("GameLanguageTable.es.txt", "Close = Cerrar\n");
    folder.Write("notes.md", "not a table");
    auto& settings = LocalizationSettings::Current();
    settings.LoadFromFolder(folder.Path());

    EXPECT_TRUE(log.AnyErrorContains((folder.Path() / "Locales.txt").string() + ":3:")) << log.Dump();
    EXPECT_TRUE(log.AnyErrorContains((folder.Path() / "GameLanguageTable.en.txt").string() + ":2:")) << log.Dump();
    EXPECT_TRUE(log.AnyErrorContains("\"de\"")) << log.Dump();
    EXPECT_EQ(log.ErrorCount(), 3) << log.Dump();
    EXPECT_TRUE(log.Contains("GameLanguageTable.es.txt")) << "a table of a language not listed is reported";

    std::vector<std::string> codes;
    for (const auto& locale : settings.AvailableLocales()) codes.push_back(locale.Code);
    // de was listed but has no table, so it is dropped, and the order of the file is kept.
    EXPECT_EQ(codes, (std::vector<std::string>{"en", "fr"}));
    EXPECT_EQ(settings.GetLocalizedString("GameLanguageTable", "Back", {}), "Back");
    settings.SelectLocale(*settings.FindLocale("fr"));
    EXPECT_EQ(settings.GetLocalizedString("GameLanguageTable", "Close", {}), "Fermer");
}

TEST(LocalizationSettingsTest, WithoutEnglishTheFirstShippedLanguageIsSelected) {
    Runtime::FrameLoop loop;
    RuntimeTest::LogCapture log;
    RuntimeTests::TempFolder folder;
    folder.Write("Locales.txt", "fr = Français\n");
    folder.Write("GameLanguageTable.fr.txt", "Close = Fermer\n");
    auto& settings = LocalizationSettings::Current();
    settings.LoadFromFolder(folder.Path());
    ASSERT_TRUE(settings.SelectedLocale());
    EXPECT_EQ(settings.SelectedLocale()->Code, "fr");
    // Both files are well formed, so the single error comes from the absence of English.
    EXPECT_EQ(log.ErrorCount(), 1) << log.Dump();
}

}  // namespace
