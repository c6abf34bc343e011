#pragma once

// Called first in every program's main: standard output written byte for
// byte. Windows opens it in text mode, which would make every LF of a
// record a CR LF; elsewhere there is nothing to do.
void useBinaryStandardOutput();
