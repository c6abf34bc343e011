#include "links/link_messages.h"

#include <cstdio>

#include "core/link_records.h"

std::string linkName(const Link& link, int position) {
  std::string name = "link " + std::to_string(position);
  if (link.linkNumber != position) name += " (number " + std::to_string(link.linkNumber) + ")";
  return name;
}

std::string messageNumber(float value) {
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%g", value);
  return buffer;
}
