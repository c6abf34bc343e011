#pragma once

#include <filesystem>
#include <string>

#include "deck/deck.h"

// The deck's main input file: free-format records, one per line.
std::string mainInputText(const Deck& deck);
// tarnk.ctl: the eight file names, one per line.
std::string controlFileText(const DeckFileNames& files);
// The side file that maps the deck back to the site file: the projection,
// its origin, and every link's and receptor's feature.
std::string siteKeyText(const Deck& deck);

inline constexpr const char* kSiteKeyFile = "tarnwick-deck.json";

// Writes the deck folder: tarnk.ctl, the main input file, the met file and
// the side file. Fails with a DeckError naming the file it could not write.
void writeDeckFolder(const Deck& deck, const std::string& metText, const std::filesystem::path& folder);
