#pragma once

#include "deck/deck.h"
#include "deck/deck_inputs.h"

// Fills the deck's hours: with tier 1 one hour from the roads' properties;
// with tier 2 24 hours per weekday pattern, from the traffic and signal
// tables where they give a road's hour and from its properties elsewhere.
void fillHours(const DeckInputs& inputs, Deck& deck);
