#pragma once
// The clock line from the real clocks and the user's locale.
#include "platform/wide_text.h"

// Reads the clocks and the user's locale anew.
WideString clockText();
