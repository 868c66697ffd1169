#pragma once

#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "runtime/core/Task.h"
#include "table/cards/CardStyleParametres.h"

namespace Tarnwick::Spades {

// The style data a card style is missing: the faces cannot be drawn as the style meant them.
class CardStyleError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The card style of the run and every colour scheme and picture looked up in it. Lookups are
// remembered for the rest of the run, so the first lookup of an id fixes what it shows.
class CardParametersCache {
public:
    CardParametersCache() = delete;

    static constexpr const char* DefaultStyleId = "Default";

    // Takes the style named "Default" of the game's card styles, once; without one it looks again
    // at the next call.
    static Runtime::Task<> Initialize();
    // The same from a given list of styles (the last one named "Default" wins).
    static void Initialize(const std::vector<CardStyleParametres>& styles);

    // Throw CardStyleError for a letter or id the style has nothing for.
    static const CardColorScheme& CardColorSchemeBySuit(char suitID);
    static const std::string& GetSuitSprite(char suitID);
    static const std::string& GetRankSprite(const std::string& rankID);
    static const std::string& GetSpecialRankSprite(const std::string& rankID);
    static bool CheckSprite(const std::string& spriteID, std::string& cardSprite);

    static const CardStyleParametres* CardStyleParameters();
    static bool IsOnlySuitSprite();
    // Throws std::logic_error while no style is held.
    static const std::string& CardFrontTemplate();
    static FontParametres FontParametr();

private:
    static std::optional<CardStyleParametres>& Style();
    static const CardStyleParametres& Require(const char* what);
    static std::map<char, CardColorScheme>& SchemesBySuit();
    static std::map<std::string, std::string, std::less<>>& SpritesById();
};

}  // namespace Tarnwick::Spades
