#pragma once
// Lengths in the user's own decimal separator and plain unsigned decimals.
#include <cstdint>

#include "platform/wide_text.h"

// `value` with `digits` decimals, the decimal separator of the user's locale and no grouping.
WideString formatFixed(double value, int digits);

// `value` with `digits` decimals and a full stop, whatever the user's locale: the form that
// files carry.
WideString classicFixed(double value, int digits);
void appendClassicFixed(WideString& text, double value, int digits);

// Three decimals and " mi", in every language.
WideString milesText(double miles);

// The decimal digits of `n`, no sign, no grouping.
WideString decimalText(uint32_t n);

// `text` with its first full stop replaced by the whole of `separator`; unchanged when it has
// no full stop.
WideString replaceDecimalPoint(WideView text, WideView separator);

// "3,093": `n` in groups of three digits, `thousands` between them.
WideString groupedNumber(uint64_t n, WideView thousands);
