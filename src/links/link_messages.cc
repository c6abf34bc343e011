/*
 * Turns links and reals into message text; a link numbered 3 at position 3 gives just "link 3".
 */
#include "links/link_messages.h"

#include <string>

#include "core/link_records.h"
#include "format/decimal_number.h"

std::string linkName(const Link& link, int position) {
  std::string name = "link " + std::to_string(position);
  if (link.linkNumber != position) name += " (number " + std::to_string(link.linkNumber) + ")";
  return name;
}

std::string messageNumber(float value) { return sixDigitText(value); }
