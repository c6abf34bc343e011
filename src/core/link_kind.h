#pragma once

// The two kinds of road link, by the numbers the main input gives them: a
// free-flow link, and a queue link (the approach to a signal, where vehicles
// stand in a queue). The deck builder writes the same numbers.
enum class LinkKind { FreeFlow = 1, Queue = 2 };
