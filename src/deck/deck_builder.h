#pragma once

#include <string>
#include <vector>

#include "deck/deck.h"
#include "deck/deck_inputs.h"

// Projects the site, cuts the roads into links, checks what the model would
// refuse and fills every hour. Warnings (receptors inside a road) are added
// to the list; faults throw DeckError.
Deck buildDeck(const DeckInputs& inputs, std::vector<std::string>& warnings);
