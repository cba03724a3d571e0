#pragma once
// Pieces of the number texts that are tested on their own.
#include "platform/wide_text.h"

// `text` with its first full stop replaced by the whole of `separator`; unchanged when it has
// no full stop.
WideString replaceDecimalPoint(WideView text, WideView separator);
