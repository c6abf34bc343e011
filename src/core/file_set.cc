/*
 * Makes freshly written intermediate lines readable: flush first, then rewind.
 */
#include "core/file_set.h"

void rewindIntermediate(OutputFile& out, FreeFormatReader& in) {
  if (out.stream) out.stream->flush();
  in.rewind();
}
