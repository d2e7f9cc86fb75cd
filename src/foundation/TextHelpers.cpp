#include "foundation/TextHelpers.h"

#include "foundation/xqString.h"

int SkipBlanks(const char*, int pos) { return pos; }
